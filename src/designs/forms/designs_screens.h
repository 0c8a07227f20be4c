#pragma once

// The screens the print commands open, as the running program offers them.

#include "designs/document_print.h"

namespace designs {

// The active design chooser and the folder dialog of the PDF files.
PrintServices programPrintServices();

} // namespace designs
