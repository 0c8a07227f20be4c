#pragma once

// A small pull parser for the large parts of a workbook (the sheet, the shared strings), read as they
// are unpacked: start and end tags with their local names, attributes and text, with the standard
// entities and character references decoded. It checks what a reader of these parts needs (tags
// nest and close, the document ends with its root closed) and refuses document type declarations;
// it keeps only the text between two tags, so memory does not follow the part's size; with a limit
// on one piece (a tag, a text, an element's text) a longer piece fails while it is read, before it
// is gathered (tooLong()).

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

class XmlScanner {
public:
    // Fills the buffer with up to `size` bytes; 0 at the end, -1 on a failure.
    using Source = std::function<long long(char* data, long long size)>;
    enum class Token { StartElement, EndElement, Text, End, Error };

    explicit XmlScanner(Source source) : source_(std::move(source)) { }

    Token next();

    // StartElement and EndElement: the name without its namespace prefix.
    std::string_view name() const { return name_; }
    // StartElement: an attribute's value by its local name, entities decoded; nullopt when absent.
    std::optional<std::string> attribute(std::string_view local) const;
    // Text: the text, entities decoded (UTF-8).
    const std::string& text() const { return text_; }
    // Error: what went wrong.
    const QString& error() const { return error_; }

    // From a StartElement to its end: the text of the element and of all inside it.
    std::string elementText();
    // From a StartElement to its end, passing over everything inside.
    void skipElement();

    // The most bytes one piece may take (a tag, the text between two tags, an element's text).
    void setMaxPieceBytes(std::size_t bytes) { maxPiece_ = bytes; }
    std::size_t maxPieceBytes() const { return maxPiece_; }
    // The scan failed on a piece longer than that (or the reader said so with refuseTooLong).
    bool tooLong() const { return tooLong_; }
    // For a reader that joins pieces (the runs of a string): fails the scan as too long.
    Token refuseTooLong();

private:
    bool fill();
    // Finds `what` at or after `from`, reading more as needed; npos at the end of the input.
    std::size_t find(std::string_view what, std::size_t from);
    Token fail(const QString& why);
    bool decode(std::string_view raw, std::string& out);

    Source source_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    bool tooLong_ = false;
    std::size_t maxPiece_ = std::string::npos;
    std::vector<std::string> open_; // the qualified names of the open elements
    bool rootSeen_ = false;
    bool pendingEnd_ = false; // a self-closing tag: its end comes next
    std::string name_;
    std::string attributes_; // the raw attributes of the last start tag
    std::string text_;
    QString error_;
};

} // namespace platform::detail
