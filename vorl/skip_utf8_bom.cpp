#include "vorl/skip_utf8_bom.h"

namespace vorl {
namespace detail {

void skip_utf8_bom(std::FILE* file) {
  static const int mark[3] = {0xEF, 0xBB, 0xBF};
  int c = std::getc(file);
  if (c != mark[0]) {
    // The common case: one byte back, which the stream always allows.
    if (c != EOF) std::ungetc(c, file);
    return;
  }
  int n = 1;
  while (n < 3 && (c = std::getc(file)) == mark[n]) ++n;
  if (n == 3) return;
  // It began like a mark and is not one: start the file over. A stream that
  // cannot seek (a pipe) gets the bytes pushed back instead, last first;
  // they are still in its buffer, where the C libraries we run on take them.
  if (std::fseek(file, 0, SEEK_SET) == 0) return;
  if (c != EOF) std::ungetc(c, file);
  while (n > 0) std::ungetc(mark[--n], file);
}

}  // namespace detail
}  // namespace vorl
