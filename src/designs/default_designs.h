#pragma once

// The default objects of a new document design (invoice, waybill, quote) and the default design
// that a company without one gets silently, so that an invoice prints on the first day.

namespace core {
class TData;
}

namespace designs {

// Inserts the default objects of the current design of f_dzyn by its kind: the 31 objects of the
// invoice set, only the header fields 1 to 9 and the three line fields for a waybill. Silent: the
// design is not stamped as changed. An information sheet (80) gets its own set of 20 objects,
// headed by the active company's name and contact line, and the band heights 125, 18 and 90.
void addDefaultDocumentObjects(core::TData& data, int kind);

// When the company has no design of the kind (0 invoice, 40 waybill, 60 quote, 80 information
// sheet), makes one with the
// default objects and makes it the kind's active design. f_dzyn's kind selector and filter are
// left as they were. Returns true when a design was made.
bool ensureDefaultDocumentDesign(core::TData& data, int kind);

// A company without any design gets the default invoice, waybill, quote and information sheet
// designs (the print commands call it, so that printing works on the first day). A company that
// has designs is left alone: a kind whose designs were all deleted offers the designer instead.
bool ensureDefaultDocumentDesigns(core::TData& data);

} // namespace designs
