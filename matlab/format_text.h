// printf-style formatting into a std::string, for code that hands a whole
// text to the host in one call. Header-only and free of host headers, so the
// fake host used by the unit tests shares it.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vorl {

// Formats fmt with args into text and returns vsnprintf's count: on a
// formatting error (negative count) text is left empty. args is consumed.
inline int vformat_text(std::string& text, const char* fmt, va_list args) {
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, fmt, args);
  text.assign(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
  if (needed > 0) std::vsnprintf(&text[0], text.size() + 1, fmt, again);
  va_end(again);
  return needed;
}

}  // namespace vorl
