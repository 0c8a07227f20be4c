#include "platform/numeric_locale.h"

#include <clocale>

namespace platform {

void useCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

// The thread keeps every other category of the process's locale (the library's messages, say).
CNumericScope::CNumericScope()
{
    locale_t base = duplocale(LC_GLOBAL_LOCALE);
    if (!base)
        return;
    c_ = newlocale(LC_NUMERIC_MASK, "C", base); // takes base over when it succeeds
    if (!c_) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(c_);
}

CNumericScope::~CNumericScope()
{
    if (!c_)
        return;
    uselocale(previous_);
    freelocale(c_);
}

} // namespace platform
