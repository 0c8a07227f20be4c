#pragma once

// What the movement rules remember between the start of an edit or delete and the following post
// or delete handler.

#include <QDate>
#include <QString>
#include <QTime>

#include "stock/variant.h"

namespace stock {

struct MovementEditMemory {
    qint64 key = 0;
    Variant variant;
    QString dvzSimgesi;
    double dvzAlis = 0.0;
    double dvzSatis = 0.0;
    QString hParasimge;
    QString tutarTurText;
    QString islTur;
    QDate islTrh;
    QTime islSaat;
    double hTutari = 0.0;
    double miktar = 0.0;
    double kpbFiyati = 0.0;
    double dvzFiyati = 0.0;

    void clear() { *this = MovementEditMemory{}; }
    void clearKeyAndVariant()
    {
        key = 0;
        variant = {};
    }
};

struct DeleteMemory {
    double stockNo = 0.0;
    Variant variant;
};

} // namespace stock
