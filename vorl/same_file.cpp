/*
 * Compares the device and inode numbers that stat reports; if either stat fails, the answer is
 * false.
 */
#include "vorl/same_file.h"

#include <sys/stat.h>

namespace vorl {

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace vorl
