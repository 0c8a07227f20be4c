#pragma once

// The rules of the design store: f_dzyn (one design: paper, margins, band heights, kind) and
// fd_nesne (its objects), installed on the data module's views.

#include <QString>

namespace core {
class TData;
}

namespace designs {

// The open designer, as the store's rules reach it. Designers are modal, so at most one is
// registered at a time (DesignerScope); with none registered the rules touch no screen.
class DesignerHost {
public:
    enum class Designer { Document, Receipt, Voucher, AddressLabel, ShelfLabel };
    virtual ~DesignerHost();
    virtual Designer designer() const = 0;
    // The current design is (or is not) the active design of its kind.
    virtual void showActive(bool active) = 0;
    // A new design was inserted and posted: add its default objects (the store silences the
    // change stamp meanwhile).
    virtual void addDefaultObjects() = 0;
};

class DesignerScope {
public:
    explicit DesignerScope(DesignerHost& host);
    ~DesignerScope();
    DesignerScope(const DesignerScope&) = delete;
    DesignerScope& operator=(const DesignerScope&) = delete;

private:
    DesignerHost* previous_;
};
DesignerHost* openDesigner();

// The question before a design is deleted.
inline const QString kDeleteQuestion = QStringLiteral("Dizaynı Silmek İstediğinizden Emin Misiniz?");

void installDesignRules(core::TData& data);

} // namespace designs
