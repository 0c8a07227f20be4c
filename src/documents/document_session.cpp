#include "documents/document_session.h"

#include <QVariant>
#include <string>

#include "documents/buffer_engine.h"
#include "documents/document_kind.h"
#include "platform/app_state.h"

Q_DECLARE_METATYPE(std::shared_ptr<documents::DocumentSession>)

namespace documents {

namespace {

using Held = std::shared_ptr<DocumentSession>;

// The open session of a kind is kept in the program-wide state under the name of the kind's line
// buffer, so that it goes with the rest of that state when the state is cleared. It is held by a
// shared pointer: a session whose run opens another of its kind (replacing it there) lives until
// its own run returns.
std::string stateName(const DocumentDescription& kind)
{
    return "acik_belge_" + kind.tables.bufferLinesName.toStdString();
}

Held held(const DocumentDescription& kind)
{
    const QVariant* value = platform::appState().find(stateName(kind));
    return value ? value->value<Held>() : nullptr;
}

DocumentSession& registerSession(const DocumentDescription& kind, core::TData& data, const DocumentRequest& request)
{
    auto session = std::make_shared<DocumentSession>(kind.makeKind(request), data, request);
    platform::appState().store(stateName(kind), QVariant::fromValue(session));
    return *session;
}

} // namespace

DocumentSession::DocumentSession(std::unique_ptr<DocumentKind> kind, core::TData& data, const DocumentRequest& request)
    : kind_(std::move(kind)), data_(data), request_(request)
{
}

DocumentSession::~DocumentSession() = default;

void DocumentSession::save()
{
    finish(SaveAction::Save);
}

void DocumentSession::cancel()
{
    finish(SaveAction::Cancel);
}

void DocumentSession::remove()
{
    finish(SaveAction::Delete);
}

void DocumentSession::finish(SaveAction action)
{
    const DocumentDescription& kind = kind_->description;
    const Held self = held(kind); // this session, kept through the run
    saveBuffers(*kind_, data_, action, request_);
    if (held(kind).get() == this)
        platform::appState().erase(stateName(kind));
}

DocumentSession& open(const DocumentDescription& kind, core::TData& data, const DocumentRequest& request)
{
    DocumentSession& session = registerSession(kind, data, request);
    prepareBuffers(session.kind(), data, request.document);
    return session;
}

DocumentSession* session(const DocumentDescription& kind)
{
    return held(kind).get();
}

DocumentSession& sessionOrAdopt(const DocumentDescription& kind, core::TData& data, const DocumentRequest& request)
{
    if (DocumentSession* open = session(kind))
        return *open;
    return registerSession(kind, data, request);
}

DocumentMode openMode(const DocumentDescription& kind)
{
    const DocumentSession* open = session(kind);
    return open ? open->mode() : DocumentMode::None;
}

bool openFor(const DocumentDescription& kind, Purpose purpose)
{
    const DocumentSession* open = session(kind);
    return open && open->isFor(purpose);
}

} // namespace documents
