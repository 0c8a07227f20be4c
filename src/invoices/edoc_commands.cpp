/*
 * Keeps one program-wide set of e-document commands; an install replaces it whole, and earlier
 * references see the new set.
 */
#include "invoices/edoc_commands.h"

namespace invoices {

namespace {

EDocumentCommands& installed()
{
    static EDocumentCommands commands;
    return commands;
}

} // namespace

void setEDocumentCommands(EDocumentCommands commands)
{
    installed() = std::move(commands);
}

const EDocumentCommands& eDocumentCommands()
{
    return installed();
}

} // namespace invoices
