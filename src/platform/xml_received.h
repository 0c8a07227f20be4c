#pragma once

// XML that comes from outside (a file downloaded from a partner or a web shop), read right or
// refused whole, over pugixml:
// - the encoding is the declared one (UTF-8 when none is declared or a byte-order mark says so;
//   windows-1254 and ISO-8859-9, the Turkish code pages, and ISO-8859-1 and US-ASCII as declared;
//   UTF-16 by its byte-order mark); a byte that is not valid in it is refused, never guessed at
//   (the ISO-8859 pages define nothing at 0x80..0x9F: a windows-1254 "€" there is refused, not
//   kept as an invisible control code);
// - characters XML does not allow (NUL and the other control characters but tab and line ends)
//   are refused;
// - a document type declaration is refused, so no entity is ever declared; a reference to an
//   entity other than the five predefined ones (or a character reference) is refused too;
// - a document without a root element is refused.
// Every refusal is a Turkish text with the line and column (counted in characters) of the fault.
//
// The bytes are decoded and checked in one pass straight into the buffer the document parses in
// place, so the time is linear in the size and the memory is the document's own (a file is read
// in pieces and never held whole besides it). A text element keeps its text in the element itself
// (pugi::parse_embed_pcdata): read it with text(), never through a first child node.

#include <QByteArray>
#include <QString>
#include <functional>
#include <pugixml.hpp>

#include "platform/xml_document.h"

namespace platform::xml {

// A refusal of loadReceived. `line` and `column` (1-based) are 0 when the fault has no place.
class ReceivedXmlError : public XmlError {
public:
    ReceivedXmlError(const QString& message, int line = 0, int column = 0);
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_;
    int column_;
};

// The reading was stopped by its caller (StopAsked answered true); the document is empty.
class ReceivedXmlStopped : public std::exception {
public:
    const char* what() const noexcept override { return "XML okuması durduruldu"; }
};

// Asked every few tens of kilobytes while reading, possibly from another thread than the one
// that wants to stop: true stops the reading (ReceivedXmlStopped).
using StopAsked = std::function<bool()>;

// Loads `bytes` into `document`. On a refusal throws ReceivedXmlError ("<origin>: <fault>, satır L,
// sütun C"); after a syntax error the document keeps the elements read before the fault (so a
// caller can say which record it reached), after any other refusal it is empty.
void loadReceived(pugi::xml_document& document, const QByteArray& bytes, const QString& origin,
                  const StopAsked& stop = {});
// The same from the file at `path`, read in pieces. A file that cannot be opened or read is
// refused ("<origin> okunamadı").
void loadReceivedFile(pugi::xml_document& document, const QString& path, const QString& origin,
                      const StopAsked& stop = {});

// The last element the document holds in document order (the deepest last one); null when none.
pugi::xml_node lastElement(const pugi::xml_document& document);

} // namespace platform::xml
