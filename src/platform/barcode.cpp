#include "platform/barcode.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace platform::barcode {

namespace {

struct Kind {
    const char* name;
    int zint;
    int quietLeft; // the symbology's quiet zones, in modules
    int quietRight;
};

// The names the label tables store and what zint draws for them.
constexpr Kind kKinds[] = {
    {"Codabar", BARCODE_CODABAR, 10, 10},    {"Code 128", BARCODE_CODE128, 10, 10},
    {"Code 2 of 5", BARCODE_C25IND, 10, 10}, {"Code 39", BARCODE_CODE39, 10, 10},
    {"EAN 128", BARCODE_GS1_128, 10, 10},    {"EAN 13", BARCODE_EANX, 11, 7},
    {"EAN 8", BARCODE_EANX, 7, 7},           {"Interleaved 2 of 5", BARCODE_C25INTER, 10, 10},
    {"UPC A", BARCODE_UPCA, 9, 9},           {"UPC E", BARCODE_UPCE, 9, 7},
};

const Kind* kindOf(const QString& name)
{
    for (const Kind& k : kKinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString checkedGtin(const QString& text, int bodyLength, const char* what)
{
    if (!allDigits(text))
        return QStringLiteral("%1 yalnız rakam alır").arg(QLatin1String(what));
    if (text.size() == bodyLength)
        return {};
    if (text.size() != bodyLength + 1)
        return QStringLiteral("%1 %2 ya da %3 rakamdır").arg(QLatin1String(what)).arg(bodyLength).arg(bodyLength + 1);
    const int check = gtinCheckDigit(text.left(bodyLength));
    if (text.back().digitValue() != check)
        return QStringLiteral("%1 kontrol hanesi yanlış (%2 olmalı)").arg(QLatin1String(what)).arg(check);
    return {};
}

// Our own checks, before zint: the lengths zint would otherwise read as another symbol (EAN 13
// with 7 digits is an EAN 8 to zint) and the check digits.
QString precheck(const Kind& kind, const QString& text)
{
    const QString name = QLatin1String(kind.name);
    if (name == QLatin1String("EAN 13"))
        return checkedGtin(text, 12, "EAN 13");
    if (name == QLatin1String("EAN 8"))
        return checkedGtin(text, 7, "EAN 8");
    if (name == QLatin1String("UPC A"))
        return checkedGtin(text, 11, "UPC A");
    if (name == QLatin1String("UPC E")) {
        if (!allDigits(text) || text.size() < 6 || text.size() > 8)
            return QStringLiteral("UPC E 6, 7 ya da 8 rakamdır");
        if (text.size() >= 7 && text[0] != QLatin1Char('0') && text[0] != QLatin1Char('1'))
            return QStringLiteral("UPC E sayı sistemi 0 ya da 1 olur");
        return {};
    }
    if (name == QLatin1String("Code 2 of 5") || name == QLatin1String("Interleaved 2 of 5"))
        return allDigits(text) ? QString() : QStringLiteral("%1 yalnız rakam alır").arg(name);
    if (name == QLatin1String("EAN 128")) {
        // zint checks the element strings' formats; the GTIN of (01) and (02) must also carry its
        // check digit.
        static const QRegularExpression gtin(QStringLiteral("[(\\[]0[12][)\\]](\\d{14})"));
        auto it = gtin.globalMatch(text);
        while (it.hasNext()) {
            const QString digits = it.next().captured(1);
            if (digits.back().digitValue() != gtinCheckDigit(digits.left(13)))
                return QStringLiteral("EAN 128 GTIN kontrol hanesi yanlış");
        }
        return {};
    }
    if (name == QLatin1String("Code 39")) {
        for (QChar c : text)
            if (c.isLower())
                return QStringLiteral("Code 39 küçük harf almaz");
    }
    return {};
}

// Digits before the check digit of the GTIN symbologies; 0 for the others.
int gtinBodyLength(const Kind& kind)
{
    const QLatin1String name(kind.name);
    if (name == QLatin1String("EAN 13"))
        return 12;
    if (name == QLatin1String("EAN 8"))
        return 7;
    if (name == QLatin1String("UPC A"))
        return 11;
    return 0;
}

// zint's reason in Turkish, by its error number (its own text is English).
QString zintReason(int rc, const QString& symbology)
{
    switch (rc) {
    case ZINT_ERROR_TOO_LONG: return QStringLiteral("Barkod numarası %1 biçimi için fazla uzun").arg(symbology);
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("Barkod numarasında %1 biçiminin almadığı bir karakter var").arg(symbology);
    case ZINT_ERROR_INVALID_CHECK: return QStringLiteral("%1 kontrol hanesi yanlış").arg(symbology);
    default: return QStringLiteral("Barkod numarası %1 biçimine uygun değil").arg(symbology);
    }
}

// Codabar needs its start and stop characters; a number typed without them gets A .. A.
QString codabarText(const QString& text)
{
    auto isGuard = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('D'); };
    if (!text.isEmpty() && !isGuard(text.front()) && !isGuard(text.back()))
        return QLatin1Char('A') + text + QLatin1Char('A');
    return text;
}

struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintPtr = std::unique_ptr<zint_symbol, ZintDeleter>;

} // namespace

QStringList symbologyNames()
{
    QStringList names;
    for (const Kind& k : kKinds)
        names << QLatin1String(k.name);
    return names;
}

int zintSymbology(const QString& name)
{
    const Kind* k = kindOf(name);
    return k ? k->zint : 0;
}

int gtinCheckDigit(const QString& body)
{
    if (!allDigits(body))
        return -1;
    int sum = 0;
    // Weights 3, 1, 3, ... from the rightmost digit of the body.
    for (qsizetype i = 0; i < body.size(); ++i) {
        const int digit = body[body.size() - 1 - i].digitValue();
        sum += digit * (i % 2 == 0 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

Symbol::Symbol(const QString& symbology, const QString& text)
{
    const Kind* kind = kindOf(symbology);
    if (!kind) {
        error_ = QStringLiteral("Tanınmayan barkod biçimi: %1").arg(symbology);
        return;
    }
    if (text.isEmpty()) {
        error_ = QStringLiteral("Barkod numarası boş");
        return;
    }
    error_ = precheck(*kind, text);
    if (!error_.isEmpty())
        return;

    ZintPtr zs(ZBarcode_Create());
    zs->symbology = kind->zint;
    zs->show_hrt = 0;
    zs->scale = 1.0f;
    zs->whitespace_width = 0;
    QString data = kind->zint == BARCODE_CODABAR ? codabarText(text) : text;
    // A GTIN typed with its check digit (checked above) goes in as its body: zint adds the digit
    // itself, and would read 8 digits as an EAN 13 or UPC A number padded with zeros.
    if (const int body = gtinBodyLength(*kind); body > 0 && data.size() == body + 1)
        data.chop(1);
    // Text goes in as Unicode: zint turns it into the symbology's character set or refuses it.
    zs->input_mode = UNICODE_MODE;
    if (kind->zint == BARCODE_GS1_128) {
        zs->input_mode = GS1_MODE;
        if (data.startsWith(QLatin1Char('('))) {
            zs->input_mode |= GS1PARENS_MODE;
        }
    }
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode(zs.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                   static_cast<int>(utf8.size()));
    if (rc >= ZINT_ERROR) {
        error_ = zintReason(rc, symbology);
        return;
    }
    const int drawn = ZBarcode_Buffer_Vector(zs.get(), 0);
    if (drawn >= ZINT_ERROR || !zs->vector || zs->width <= 0) {
        error_ = zintReason(drawn >= ZINT_ERROR ? drawn : ZINT_ERROR_ENCODING_PROBLEM, symbology);
        return;
    }
    modules_ = zs->width;
    quietLeft_ = kind->quietLeft;
    quietRight_ = kind->quietRight;
    const double unit = double(zs->vector->width) / double(modules_);
    double minX = 1e9;
    for (const zint_vector_rect* r = zs->vector->rectangles; r; r = r->next)
        minX = std::min(minX, double(r->x));
    for (const zint_vector_rect* r = zs->vector->rectangles; r; r = r->next)
        bars_.push_back({(double(r->x) - minX) / unit, double(r->width) / unit});

    // The human-readable line: zint's text (with the check digit it added), else the number.
    text_ = QString::fromUtf8(reinterpret_cast<const char*>(zs->text));
    if (text_.isEmpty())
        text_ = data;
    if (kind->zint == BARCODE_GS1_128)
        text_.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
}

namespace {

double textHeightMm(const Style& style)
{
    if (!style.showText)
        return 0.0;
    // Points to millimetres; one line and a small gap above it.
    const double pt = style.font.pointSizeF() > 0 ? style.font.pointSizeF() : 8.0;
    return pt * 25.4 / 72.0 * 1.25;
}

double leftPadModules(const Symbol& s, const Style& style)
{
    return style.marginLeft + (style.quietZones ? s.quietLeft() : 0);
}

double rightPadModules(const Symbol& s, const Style& style)
{
    return style.marginRight + (style.quietZones ? s.quietRight() : 0);
}

} // namespace

QSizeF Symbol::unrotatedSizeMm(const Style& style) const
{
    if (!isValid())
        return {};
    const double width = (leftPadModules(*this, style) + modules_ + rightPadModules(*this, style)) * style.moduleMm;
    const double height =
        (style.marginTop + style.marginBottom) * style.moduleMm + style.barHeightMm + textHeightMm(style);
    return {width, height};
}

double Symbol::textLineMm(const Style& style)
{
    return textHeightMm(style);
}

std::vector<QRectF> Symbol::barRectsMm(const Style& style) const
{
    std::vector<QRectF> rects;
    if (!isValid())
        return rects;
    rects.reserve(bars_.size());
    const double x0 = leftPadModules(*this, style) * style.moduleMm;
    const double y0 = style.marginTop * style.moduleMm;
    for (const Bar& bar : bars_)
        rects.emplace_back(x0 + bar.x * style.moduleMm, y0, bar.width * style.moduleMm, style.barHeightMm);
    return rects;
}

QRectF Symbol::textRectMm(const Style& style) const
{
    if (!isValid() || !style.showText)
        return {};
    const QSizeF size = unrotatedSizeMm(style);
    return QRectF(0, style.marginTop * style.moduleMm + style.barHeightMm, size.width(), textHeightMm(style));
}

QSizeF Symbol::naturalSizeMm(const Style& style) const
{
    const QSizeF s = unrotatedSizeMm(style);
    return (style.rotation == 90 || style.rotation == 270) ? s.transposed() : s;
}

void Symbol::paint(QPainter& painter, QPointF topLeftMm, const Style& style) const
{
    if (!isValid())
        return;
    const QSizeF size = unrotatedSizeMm(style);
    painter.save();
    painter.translate(topLeftMm);
    // Turn about the symbol's corner and bring the turned box back to the top-left corner.
    switch (style.rotation) {
    case 90:
        painter.translate(size.height(), 0);
        painter.rotate(90);
        break;
    case 180:
        painter.translate(size.width(), size.height());
        painter.rotate(180);
        break;
    case 270:
        painter.translate(0, size.width());
        painter.rotate(270);
        break;
    default: break;
    }
    const double x0 = leftPadModules(*this, style) * style.moduleMm;
    const double y0 = style.marginTop * style.moduleMm;
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.barColor);
    for (const Bar& bar : bars_)
        painter.drawRect(QRectF(x0 + bar.x * style.moduleMm, y0, bar.width * style.moduleMm, style.barHeightMm));
    if (style.showText && !text_.isEmpty()) {
        // Painter units are millimetres; a font's size is taken in the device's pixels, so the
        // line is drawn in a frame scaled back to them.
        const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
        const double k = dpi / 25.4;
        painter.scale(1.0 / k, 1.0 / k);
        painter.setPen(style.textColor);
        painter.setFont(style.font);
        const QRectF textBox(0, (y0 + style.barHeightMm) * k, size.width() * k, textHeightMm(style) * k);
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, text_);
    }
    painter.restore();
}

QString validate(const QString& symbology, const QString& text)
{
    return Symbol(symbology, text).error();
}

double naturalWidthMm(const QString& symbology, const QString& text, const Style& style)
{
    const Symbol s(symbology, text);
    return s.isValid() ? s.naturalSizeMm(style).width() : 0.0;
}

} // namespace platform::barcode
