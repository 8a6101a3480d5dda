/*
 * Plays the host for code under test by logging what it prints, evaluates and reports as errors.
 * The extern "C" functions write to one process-wide record, which the accessors read and clear()
 * empties between tests.
 */
#include "fake_mex.h"

#include <cstdarg>
#include <iostream>

#include "format_text.h"
#include "mex_host.h"

namespace vorl_fake_mex {
namespace {

struct Record {
  std::string printed;
  int print_calls = 0;
  std::vector<std::string> evaluated;
  std::vector<std::string> errors;
  std::streambuf* cout_at_error = nullptr;
  bool echo = false;
  // An echoing host that recursed without end would overflow the stack;
  // fail the test instead.
  int depth = 0;
};

Record& record() {
  static Record r;
  return r;
}

}  // namespace

const std::string& printed() { return record().printed; }
int print_calls() { return record().print_calls; }
const std::vector<std::string>& evaluated() { return record().evaluated; }
const std::vector<std::string>& errors() { return record().errors; }
void clear() {
  Record& r = record();
  r.printed.clear();
  r.print_calls = 0;
  r.evaluated.clear();
  r.errors.clear();
  r.cout_at_error = nullptr;
}
std::streambuf* cout_buffer_at_last_error() { return record().cout_at_error; }
void set_echo_to_cout(bool echo) { record().echo = echo; }

}  // namespace vorl_fake_mex

extern "C" int mexPrintf(const char* fmt, ...) {
  using vorl_fake_mex::record;
  va_list args;
  va_start(args, fmt);
  std::string text;
  const int needed = vorl::vformat_text(text, fmt, args);
  va_end(args);
  auto& r = record();
  ++r.print_calls;
  r.printed += text;
  if (r.echo) {
    // Tested before the count goes up: nine nested echoes pass, at depth 0 to 8, and the tenth
    // call throws.
    if (r.depth > 8) throw vorl_fake_mex::Error("mexPrintf re-entered without end");
    struct Depth {
      int& d;
      explicit Depth(int& x) : d(++x) {}
      ~Depth() { --d; }
    } depth(r.depth);
    // While a mexStream is installed this write comes back through its xsputn, which must pass it
    // on rather than print again.
    std::cout << text << std::flush;
  }
  return needed;
}

extern "C" int mexEvalString(const char* command) {
  vorl_fake_mex::record().evaluated.emplace_back(command);
  return 0;
}

extern "C" void mexErrMsgTxt(const char* message) {
  vorl_fake_mex::record().errors.emplace_back(message);
  // Saved before the throw, so a test can tell whether std::cout already had its own buffer back
  // when the error was raised.
  vorl_fake_mex::record().cout_at_error = std::cout.rdbuf();
  throw vorl_fake_mex::Error(message);
}
