#pragma once

// The designer's help form Tfat_ayar_yardimi_F ("Dizayn Yardım Formu"): fixed texts on the three
// bands of a document design.

#include <QDialog>
#include <span>

namespace designs {

class Tfat_ayar_yardimi_F : public QDialog {
    Q_OBJECT
public:
    explicit Tfat_ayar_yardimi_F(QWidget* parent = nullptr);
};

} // namespace designs
