// Whether two paths name one file.
#pragma once

#include <string>

namespace vorl {

// True when a and b both exist and are the same file (same device and
// inode), also through symbolic and hard links. The programs refuse an
// output path that is one of their inputs before they write anything.
bool same_file(const std::string& a, const std::string& b);

}  // namespace vorl
