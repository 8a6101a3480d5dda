// The outermost frame of a program's main.
#pragma once

#include <csignal>
#include <exception>
#include <iostream>
#include <new>

#include "vorl/message.h"

namespace vorl {

// The line and status of a program that cannot go on.
inline int main_failed(const char* program, const char* cause) {
  end_message_lines();
  std::cerr << "Error: " << program << ": " << cause << std::endl;
  return 1;
}

// Ends the program at once with guarded_main's out-of-memory line and status
// 1, its temporary output files removed: for an allocation that fails inside
// a C library, where no exception can unwind. Allocates nothing.
[[noreturn]] void exit_out_of_memory(const char* program);

// Runs body() and returns its exit status. An exception that escapes it,
// running out of memory included, unwinds (so no temporary output file is
// left behind) and ends the program with one line on standard error,
// "Error: <program>: <cause>", and status 1 instead of an abort. A file-size
// limit (ulimit -f) makes the write fail, as a full disk would, rather than
// kill the program half way through a file.
template <typename Body>
int guarded_main(const char* program, Body&& body) {
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return main_failed(program, "out of memory");
  } catch (const std::exception& e) {
    return main_failed(program, e.what());
  } catch (...) {
    return main_failed(program, "unexpected failure");
  }
}

}  // namespace vorl
