// Range check for numbers the readers scan wider than they store them.
#pragma once

#include <climits>

namespace vorl {
namespace detail {

// Whether v, scanned as a long long, fits the int it is to be stored in.
// The readers scan counts, indices and markers 64 bits wide and refuse what
// does not fit, instead of letting a 32-bit conversion overflow or wrap to
// another number (4294967298 would read as 2).
inline bool fits_int(long long v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace detail
}  // namespace vorl
