#pragma once

// The branch transfer's meaning of the generic fields it reads (isyeri: the company's branch
// exchange addresses).

namespace transfer::fields {

inline constexpr char kBranchSendFolder[] = "ALPHA14";     // where the branch's files are sent
inline constexpr char kBranchReceiveAddress[] = "ALPHA15"; // where the branch's files are fetched

} // namespace transfer::fields
