// Trace lines of the peeling model, sent to the host's command window.
#include <cstdarg>
#include <cstdio>

#include "matlab/mexStream.h"
#include "peeling/Peeling.h"

void myTrace(const char* format, ...) {
  // Bounded formatting: a longer line is cut to 1023 characters.
  char text[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  // Guarded mexPrintf (supplied with the host layer of the plug-in, or of the
  // unit tests): a host that echoes it into std::cout prints it once.
  vorl::mex_printf("%s", text);
  std::fflush(stdout);
}
