#pragma once

// Te_fatura_bilgilendirme_F: the set-up steps of electronic documents in seven numbered boxes of
// fixed text, under one heading. Opened modally by "Hakkında > Program Eğitimi > E - İşlemler
// Bilgilendirme" and by the company card's "E-İşlemler Bilgilendirme"; it shows and changes
// nothing else.

#include <QString>
#include <vector>

#include "ui/screen.h"

class Tmenu_F;

namespace edocs {

class Te_fatura_bilgilendirme_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Te_fatura_bilgilendirme_F(QWidget* parent = nullptr);

    struct Step {
        QString title;
        QString text;
    };
    // The seven boxes, in their order.
    static const std::vector<Step>& steps();
    static QString heading();
};

// The menu command "E_islemler_Bilgilendirme".
void installEDocumentInformation(Tmenu_F& menu);

} // namespace edocs
