#include "vorl/message.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vorl {

namespace {

std::atomic<bool> stdout_open{false}, stderr_open{false};

std::atomic<bool>* line_state(std::FILE* stream) {
  if (stream == stdout) return &stdout_open;
  if (stream == stderr) return &stderr_open;
  return nullptr;
}

}  // namespace

void message(std::FILE* stream, const char* format, ...) {
  char small[512];
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  bool open;
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    std::fwrite(small, 1, static_cast<size_t>(n), stream);
    open = n > 0 && small[n - 1] != '\n';
  } else {
    // A long message (a quoted input line): malloc, not new, so that a
    // message never throws; without memory, print it directly and judge the
    // line by the format's own end.
    char* big = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (big != nullptr) {
      std::vsnprintf(big, static_cast<size_t>(n) + 1, format, again);
      std::fwrite(big, 1, static_cast<size_t>(n), stream);
      open = big[n - 1] != '\n';
      std::free(big);
    } else {
      std::vfprintf(stream, format, again);
      const size_t len = std::strlen(format);
      open = len == 0 || format[len - 1] != '\n';
    }
  }
  va_end(again);
  if (std::atomic<bool>* state = line_state(stream)) {
    if (n > 0) *state = open;
  }
}

void end_message_lines() {
  for (std::FILE* stream : {stdout, stderr}) {
    if (line_state(stream)->exchange(false)) std::fputc('\n', stream);
    std::fflush(stream);
  }
}

}  // namespace vorl
