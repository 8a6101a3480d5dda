/*
 * Cuts a path before its last slash, after recursion has removed trailing ones.
 */
#include "vorl/dirname.h"

namespace vorl {

std::string dirname(const std::string& path) {
  if (path.empty()) return "";
  const size_t last = path.rfind('/');
  if (last == std::string::npos) return ".";
  // "/a/" recurses to "/a" and ends here.
  if (last == 0) return "/";
  if (last == path.size() - 1) return dirname(path.substr(0, path.size() - 1));
  return path.substr(0, last);
}

}  // namespace vorl
