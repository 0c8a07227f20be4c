#pragma once

// The floating property panels of the designers. The object panel edits one object (a header or
// footer data field, a line data field, or a fixed text or picture): its field, top, left, height,
// width, alignment, overflow, borders and font; its host gives it the object's number, binds "Sil"
// and "Çıkış", and moves the object's control when told that the row changed. The heights panel
// edits the paper size and the band heights of the current design. The font dialog returns the
// colour with the font, which the toolkit's font dialog does not.

#include <QDialog>
#include <QFrame>
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "designs/design_objects.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace core {
class TData;
}

namespace ui {
class DbLineEdit;
}

namespace designs {

// A font with its colour, as the object panels ask for it.
class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontColorDialog(const FontChoice& start, QWidget* parent = nullptr);
    FontChoice choice() const;
    void setColor(const QColor& color);

    // Shows the dialog; nullopt when cancelled.
    static std::optional<FontChoice> ask(const FontChoice& start, QWidget* parent);

private:
    QFontComboBox* family_;
    QSpinBox* size_;
    std::array<QCheckBox*, 4> styles_;
    QToolButton* colorButton_;
    QColor color_;
    QString colorText_; // the start colour's text, kept when the colour is not changed
    void showColor();
};

// A panel floating over its designer: the left button on its background drags it.
class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    explicit FloatingPanel(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint pressGlobal_;
    QPoint pressPos_;
};

class ObjectPanel : public FloatingPanel {
    Q_OBJECT
public:
    // A data-field panel of a header (or footer) or of a line band, with the host's field list;
    // the text panel (fixed texts and pictures) has no field list.
    enum class Kind { HeaderField, LineField, Text };
    ObjectPanel(core::TData& data, Kind kind, FieldList fields, QWidget* parent);

    Kind kind() const { return kind_; }
    qint64 number() const { return number_; }
    // Shows the stored values of the object (the controls tell nothing meanwhile).
    void showObject(qint64 number);
    // Only alignment and overflow again (the panel stays on another object of its kind).
    void showPlacement(qint64 number);

    QComboBox* fieldList() const { return fields_; }
    QComboBox* alignmentList() const { return alignment_; }
    QComboBox* overflowList() const { return overflow_; }
    QLineEdit* geometryEdit(int i) const { return geometry_[i]; }           // 0 top, 1 left, 2 height, 3 width
    QCheckBox* borderBox(int border) const { return borders_[border - 1]; } // 1 left … 5 thick
    QPushButton* fontButton() const { return font_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

    // The typed geometry not yet stored is stored (its edits lose the focus).
    void commitGeometry();
    // The four border boxes are written in the order left, top, bottom, right (the panel's close);
    // an error stops the remaining ones.
    void writeBorders();

    // The dialog the font button opens; the program's is FontColorDialog.
    std::function<std::optional<FontChoice>(const FontChoice&, QWidget*)> chooseFont = &FontColorDialog::ask;
    void chooseFontNow();

signals:
    // The row was written: the host shows it on the object's control.
    void objectChanged(qint64 number);
    void titleChosen(qint64 number, const QString& title);
    void alignmentChosen(qint64 number, int code);
    void deleteRequested();
    void closeRequested();

private:
    core::TData& data_;
    Kind kind_;
    FieldList list_;
    qint64 number_ = 0;
    bool filling_ = false;
    QComboBox* fields_ = nullptr;
    std::array<QLineEdit*, 4> geometry_{};
    QComboBox* alignment_ = nullptr;
    QComboBox* overflow_ = nullptr;
    std::array<QCheckBox*, 5> borders_{};
    QPushButton* font_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
    void storeGeometry(int i);
};

// The paper size and the band heights of the current design, on f_dzyn as typed.
class HeightsPanel : public FloatingPanel {
    Q_OBJECT
public:
    HeightsPanel(core::TData& data, QWidget* parent);
    // 0 paper height, 1 paper width, 2 header, 3 line, 4 footer
    ui::DbLineEdit* edit(int i) const { return edits_[i]; }
    QPushButton* closeButton() const { return close_; }

signals:
    void closeRequested();

private:
    std::array<ui::DbLineEdit*, 5> edits_{};
    QPushButton* close_ = nullptr;
};

} // namespace designs
