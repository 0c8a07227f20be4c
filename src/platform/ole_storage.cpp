/*
 * Opens a file with libgsf, reads it as an OLE compound file and copies the first stream found
 * among the given names into memory. Each step that fails returns early with its own status, which
 * tells the caller which other fields are filled. The Unref guards release the library's objects
 * on every one of these returns, in reverse order of creation.
 */
#include "platform/ole_storage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace platform::detail {

namespace {

// Drops a GObject reference when leaving the scope.
struct Unref {
    explicit Unref(void* object) : object(object) { }
    ~Unref()
    {
        if (object)
            g_object_unref(object);
    }
    Unref(const Unref&) = delete;
    Unref& operator=(const Unref&) = delete;
    void* object;
};

// Takes ownership of the error: the message is copied out before the error is freed. A null error
// gives an empty text.
std::string takeMessage(GError* error)
{
    std::string text = error && error->message ? error->message : "";
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

OleStream readOleStream(const std::string& path, const std::vector<std::string>& names, std::int64_t maxBytes)
{
    static std::once_flag initialised;
    // Runs the library's set-up once per process, even when several threads make their first call
    // together.
    std::call_once(initialised, [] { gsf_init(); });

    OleStream out;
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(path.c_str(), &error);
    if (!file) {
        out.status = OleStream::Status::Failed;
        out.detail = takeMessage(error);
        return out;
    }
    const Unref fileRef(file);
    GsfInfile* ole = gsf_infile_msole_new(file, &error);
    if (!ole) {
        out.status = OleStream::Status::NotCompoundFile;
        out.detail = takeMessage(error);
        return out;
    }
    const Unref oleRef(ole);
    for (const std::string& name : names) {
        // The order of the names is the order of preference. Only a missing stream moves on to the
        // next name; one that is too large or unreadable ends the search.
        GsfInput* stream = gsf_infile_child_by_name(ole, name.c_str());
        if (!stream)
            continue;
        const Unref streamRef(stream);
        const gsf_off_t size = gsf_input_size(stream);
        // Checked before the resize, so a huge size stated in the file does not cause an
        // allocation. A size equal to maxBytes is accepted.
        if (size < 0 || size > maxBytes) {
            out.status = OleStream::Status::TooLarge;
            out.name = std::to_string(size);
            return out;
        }
        out.data.resize(static_cast<std::size_t>(size));
        // An empty stream skips the read and counts as Ok with no bytes.
        if (size > 0 && !gsf_input_read(stream, static_cast<std::size_t>(size), out.data.data())) {
            out.data.clear();
            out.status = OleStream::Status::Failed;
            out.detail = "stream " + name;
            return out;
        }
        out.status = OleStream::Status::Ok;
        out.name = name;
        return out;
    }
    out.status = OleStream::Status::NoSuchStream;
    return out;
}

} // namespace platform::detail
