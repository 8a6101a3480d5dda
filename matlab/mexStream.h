// Standard output inside a MATLAB-compatible host, and the conventions every
// gateway of ours follows to enter and leave a call.
//
// A gateway's mexFunction normally is just
//
//   void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
//     vorl::run_gateway([&] { ... checks: throw vorl::mexError("message"); ... });
//   }
//
// run_gateway installs a mexStream as std::cout's buffer for the call, puts
// the previous buffer back on every way out, turns every C++ exception into
// one host error, and calls mexErrMsgTxt only after the buffer is restored.
// Code deeper down that must end the call uses vorl::mex_error; text meant
// for the host directly (not through std::cout) goes through
// vorl::mex_printf. Nothing here may be called from a parallel region.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace vorl {

// Sends every character written to it to the host's mexPrintf, followed by
// mexEvalString("drawnow;") so the command window shows it at once. It has
// no put area: each xsputn or overflow costs exactly one mexPrintf and one
// drawnow; std::endl's line break arrives through overflow and its flush
// through the inherited sync, which does nothing.
//
// Some hosts (Octave) implement mexPrintf by writing into std::cout. While
// this code is inside mexPrintf or drawnow, a write that comes back into a
// mexStream is passed to the buffer that std::cout had before install()
// (stdout when the stream was installed some other way), so it neither
// recurses nor prints twice.
class mexStream : public std::basic_streambuf<char> {
 public:
  mexStream() = default;
  mexStream(const mexStream&) = delete;
  mexStream& operator=(const mexStream&) = delete;
  // Puts std::cout's previous buffer back if this stream is still installed.
  ~mexStream() override;

  // Makes this stream std::cout's buffer and remembers the one before.
  void install();
  // Gives std::cout back the remembered buffer; harmless when not installed.
  void restore();
  bool installed() const { return m_installed; }

 protected:
  // mexPrintf("%.*s", n, s), so output stops at an embedded NUL; returns n.
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // Prints the character (nothing for NUL or end-of-file); returns 1.
  int overflow(int c) override;

 private:
  std::streambuf* m_previous = nullptr;
  bool m_installed = false;
};

// Marks the calling thread as being inside the host's output functions; see
// mexStream. Nestable.
class mexHostCall {
 public:
  mexHostCall();
  ~mexHostCall();
  mexHostCall(const mexHostCall&) = delete;
  mexHostCall& operator=(const mexHostCall&) = delete;
  static bool active();
};

// mexPrintf straight to the host (not through std::cout), guarded so that a
// host which echoes into std::cout prints it once.
int mex_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// What a gateway throws to end its call with a host error.
class mexError : public std::runtime_error {
 public:
  explicit mexError(const std::string& message) : std::runtime_error(message) {}
};

// Ends the current host call with message. Inside run_gateway it throws
// mexError (so the gateway's one failure path restores std::cout and reports
// it); elsewhere it restores std::cout from the innermost installed
// mexStream and calls mexErrMsgTxt.
[[noreturn]] void mex_error(const std::string& message);

// Runs body with a mexStream installed on std::cout; see the top of this
// file. Text of the error reported for an exception escaping body: its
// message for mexError and other std::exception types, "Out of memory." for
// std::bad_alloc, "Unexpected error." for anything else.
void run_gateway(const std::function<void()>& body);

}  // namespace vorl
