/*
 * Translates modes and actions to their words and back. None becomes an empty string, and modeOf,
 * which compares case-sensitively, turns that or an unknown word into None, so each mode survives
 * the round trip through its word.
 */
#include "documents/document_mode.h"

namespace documents {

QString modeWord(DocumentMode mode)
{
    switch (mode) {
    case DocumentMode::New: return QStringLiteral("EKLE");
    case DocumentMode::Edit: return QStringLiteral("DUZENLE");
    case DocumentMode::None: break;
    }
    return {};
}

DocumentMode modeOf(const QString& word)
{
    if (word == QLatin1String("EKLE"))
        return DocumentMode::New;
    if (word == QLatin1String("DUZENLE"))
        return DocumentMode::Edit;
    return DocumentMode::None;
}

QString actionWord(SaveAction action)
{
    switch (action) {
    case SaveAction::Save: return QStringLiteral("KAYDET");
    case SaveAction::Cancel: return QStringLiteral("IPTAL");
    case SaveAction::Delete: return QStringLiteral("SIL");
    }
    return {};
}

} // namespace documents
