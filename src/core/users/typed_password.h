#pragma once

// Password fields hold the salted hash of the password (or, in an older folder, the clear text).
// The screens write into them only what the user typed; a post hashes a typed value and leaves a
// stored one as it is, whatever it looks like.

namespace db {
class Field;
}

namespace core {

// True when the field holds a value typed since the edit or insert began (not the stored one).
bool passwordTyped(const db::Field& field);

} // namespace core
