#pragma once

// The buffer engine of every document kind: a document is edited as a copy in its header and line
// buffers and written back as one document. Callers open and end documents through a session
// (documents/document_session.h), which runs these two.
//
// prepareBuffers opens the copy: a new document (DocumentMode::New; the kind fills its header) or
// the saved document current in the kind's saved table with its lines (DocumentMode::Edit). While
// a document is open the kind's data sources show the buffers; afterwards the saved tables.
//
// saveBuffers ends the cycle: SaveAction::Save writes the buffers into the saved tables, each write
// followed by the kind's posting of it (DocumentDescription::postings: its movements), Cancel
// drops them, Delete deletes the saved document. A save is one transaction: the header, the lines,
// their movements and whatever the kind's hooks write are all written or none. A save that fails
// (a refused post, a document deleted meanwhile, an error of a rule) says so, leaves every table
// as it was and the buffers open with the user's lines in the mode they were edited in, and ends
// with db::Abort. Every flag of a run is given back by a scope guard.

#include "documents/document_kind.h"

namespace documents {

void prepareBuffers(DocumentKind& kind, core::TData& data, DocumentMode mode);
// The document was opened for `request` (its mode None: buffers filled without an open, saved as
// new); the postings are given it.
void saveBuffers(DocumentKind& kind, core::TData& data, SaveAction action, const DocumentRequest& request);

// A kind's warning of a failed save: its own text, then the reason (when there is one) after an
// empty line.
QString withReason(const QString& text, const QString& reason);

// While raised, a save back writes every line again with its postings, as under a header whose
// values that reach the lines changed: the whole rewrite that leaving unchanged lines alone must
// match, for the tests and benchmarks that compare the two.
KV_FLAG(writeEveryLine);

// True while the buffers hold a document of the kind (its header source shows the header buffer).
bool buffersOpen(const DocumentDescription& document, core::TData& data);

} // namespace documents
