// Trace lines of the peeling model, sent to the host's command window.
#include <cstdarg>
#include <cstdio>

#include "peeling/Peeling.h"

// Supplied by the MEX host (or by the fake host of the unit tests).
extern "C" int mexPrintf(const char* format, ...);

void myTrace(const char* format, ...) {
  // Bounded formatting: a longer line is cut to 1023 characters.
  char text[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  mexPrintf("%s", text);
  std::fflush(stdout);
}
