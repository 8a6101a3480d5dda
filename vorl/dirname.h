// Directory part of a "/"-separated path.
#pragma once

#include <string>

namespace vorl {

// "" for "", "." for a path without "/", "/" when the only "/" left is the
// first character; trailing slashes are dropped one at a time, repeated
// inner slashes are kept ("a//b" gives "a/").
std::string dirname(const std::string& path);

}  // namespace vorl
