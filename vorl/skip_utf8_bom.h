// The byte-order mark that some editors put at the start of a UTF-8 file.
#pragma once

#include <cstdio>

namespace vorl {
namespace detail {

// Reads past one UTF-8 byte-order mark (EF BB BF) at the current position,
// which must be the start of the file; anything else is left to be read.
// The readers call it right after opening, so a marked file reads exactly
// as the same file without the mark.
void skip_utf8_bom(std::FILE* file);

}  // namespace detail
}  // namespace vorl
