#pragma once

// The rules of the barcode label tables that the writers of other subsystems rely on.

namespace core {
class TData;
}

namespace labels {

// bar_bilgi (the label print list): a new row gets Grubu "A" and Formati "Code 128"; before a
// post every apostrophe in YAZI_METNI_1 .. YAZI_METNI_10 becomes a blank.
void installLabelRules(core::TData& data);

} // namespace labels
