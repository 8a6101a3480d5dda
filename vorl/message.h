// The library's messages, and where they leave the line.
#pragma once

#include <cstdio>

namespace vorl {

// Prints a library message, printf-style, on stream (stdout or stderr),
// byte for byte as formatted, and remembers whether it left its line open
// (many messages end without a line end).
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void message(std::FILE* stream, const char* format, ...);

// Ends the line that the library's last message left open on standard
// output or standard error, and flushes both streams, so that what a program
// prints next starts a line of its own. Adds nothing where the last message
// ended its line, so no blank line appears.
void end_message_lines();

}  // namespace vorl
