#pragma once

// Numbers that the C library turns into text (printf and its kin, inside libraries such as
// libxlsxwriter) follow the C locale's LC_NUMERIC. On Unix QCoreApplication takes the user's locale
// for the whole process, so under tr_TR.UTF-8 "%g" of 57.5 gives "57,5": a file, a query or another
// program would read that wrongly. The program keeps LC_NUMERIC at "C"; the writers that hand
// numbers to such a library also hold a CNumericScope, so they stay right whatever the process's
// locale is.

#include <locale.h>

namespace platform {

// Puts the process's LC_NUMERIC back to "C" (called once the application object exists). The
// user's language stays in every other category; the program shows numbers through QLocale.
void useCNumericLocale();

// While alive, the calling thread formats and reads numbers in the "C" locale (uselocale); the
// thread's previous locale comes back when it goes.
class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t c_ = nullptr;
    locale_t previous_ = nullptr;
};

} // namespace platform
