/*
 * Cuts the last component out of a path, recursing past trailing slashes.
 */
#include "vorl/basename.h"

namespace vorl {

std::string basename(const std::string& path) {
  if (path.empty()) return "";
  const size_t last = path.rfind('/');
  if (last == std::string::npos) return path;
  // "/a" gives "a"; "/" ends here with "".
  if (last == 0) return path.substr(1);
  if (last == path.size() - 1) return basename(path.substr(0, path.size() - 1));
  return path.substr(last + 1);
}

}  // namespace vorl
