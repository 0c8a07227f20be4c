#pragma once

// Tuyari_F ("UYARI"): the notice of a scanned barcode that no stock card has — the code with
// " - Bu Barkod Numarası Kayıtlı Değil !" and the two lines of advice; "ÇIKIŞ (Esc)" closes it.

#include "ui/screen.h"

class QLabel;

class Tuyari_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Tuyari_F(QWidget* parent = nullptr);

    void setCode(const QString& code);
    QLabel* firstLine() const { return first_; }

    // Creates the notice for `code`, shows it modally and frees it.
    static void showFor(const QString& code, QWidget* parent = nullptr);

private:
    QLabel* first_ = nullptr;
};
