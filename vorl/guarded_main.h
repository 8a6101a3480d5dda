// The outermost frame of a program's main.
#pragma once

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

// Runs body() and returns its exit status. An exception that escapes it,
// running out of memory included, unwinds (so no temporary output file is
// left behind) and ends the program with one line on standard error,
// "Error: <program>: <cause>", and status 1 instead of an abort.
template <typename Body>
int guarded_main(const char* program, Body&& body) {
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
