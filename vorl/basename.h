// Last component of a "/"-separated path.
#pragma once

#include <string>

namespace vorl {

// "" for "" and for "/", the path itself when it holds no "/"; trailing
// slashes are dropped one at a time ("a/b/" gives "b").
std::string basename(const std::string& path);

}  // namespace vorl
