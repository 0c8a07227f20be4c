#pragma once

// The exit question of the program: "Programdan Çıkmak İstiyor Musunuz?" titled "Onayla" (Yes,
// No, Cancel). True only for Yes; the caller then sets core::programdan_cikis_onaylandi and closes.

namespace core {

bool exitConfirmed();

} // namespace core
