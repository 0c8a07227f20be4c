#pragma once

// How a document is opened into its buffers and how its editing ends. The words are the ones the
// document rules read from the kind's mode value ("EKLE", "DUZENLE") and the screens' commands
// ("KAYDET", "IPTAL", "SIL").

#include <QString>

namespace documents {

enum class DocumentMode {
    None, // no document in the buffers
    New,  // "EKLE": a new document with the company's defaults
    Edit, // "DUZENLE": the saved document with its lines
};

enum class SaveAction {
    Save,   // "KAYDET": the buffers written back as one document
    Cancel, // "IPTAL": the buffers dropped
    Delete, // "SIL": the saved document deleted
};

QString modeWord(DocumentMode mode);
// The mode of a word; anything but "EKLE" and "DUZENLE" is None.
DocumentMode modeOf(const QString& word);

QString actionWord(SaveAction action);

} // namespace documents
