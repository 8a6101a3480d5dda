// Splitting of a path into directory, base name, extension and file name.
#pragma once

#include <string>

namespace vorl {

// dirname and basename as vorl::dirname and vorl::basename give them;
// extension is what follows the base name's last "." (without the dot, ""
// when there is none) and filename what precedes it (the whole base name
// when there is no dot). Output files are named dirname + "/" + filename +
// suffix.
void pathinfo(const std::string& path, std::string& dirname, std::string& basename, std::string& extension,
              std::string& filename);

}  // namespace vorl
