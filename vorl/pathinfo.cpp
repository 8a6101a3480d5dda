/*
 * Splits a path into directory and base name, then the base name at its last dot.
 */
#include "vorl/pathinfo.h"

#include "vorl/basename.h"
#include "vorl/dirname.h"

namespace vorl {

void pathinfo(const std::string& path, std::string& dirname, std::string& basename, std::string& extension,
              std::string& filename) {
  // The parameters hide the functions of the same names, hence the qualified calls.
  dirname = vorl::dirname(path);
  basename = vorl::basename(path);
  const size_t dot = basename.rfind('.');
  if (dot == std::string::npos) {
    extension = "";
    filename = basename;
  } else {
    extension = basename.substr(dot + 1);
    filename = basename.substr(0, dot);
  }
}

}  // namespace vorl
