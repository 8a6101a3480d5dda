#include "mexStream.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "format_text.h"
#include "mex_host.h"

namespace vorl {

namespace {

// Depth of host output calls on this thread (see mexHostCall).
thread_local int host_depth = 0;
// The innermost installed stream, for mex_error outside run_gateway.
thread_local mexStream* innermost = nullptr;
// Set while run_gateway runs its body on this thread.
thread_local int gateway_depth = 0;

// A write that came back from the host while we were inside it.
std::streamsize pass_on(std::streambuf* previous, const char* s, std::streamsize n) {
  if (previous) return previous->sputn(s, n);
  return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), stdout));
}

void drawnow() { mexEvalString("drawnow;"); }

}  // namespace

mexHostCall::mexHostCall() { ++host_depth; }
mexHostCall::~mexHostCall() { --host_depth; }
bool mexHostCall::active() { return host_depth > 0; }

mexStream::~mexStream() { restore(); }

void mexStream::install() {
  if (m_installed) return;
  m_previous = std::cout.rdbuf(this);
  m_installed = true;
  innermost = this;
}

void mexStream::restore() {
  if (!m_installed) return;
  std::cout.rdbuf(m_previous);
  m_installed = false;
  if (innermost == this) innermost = nullptr;
}

std::streamsize mexStream::xsputn(const char* s, std::streamsize n) {
  if (mexHostCall::active()) {
    pass_on(m_previous, s, n);
    return n;
  }
  const mexHostCall inside;
  // "%.*s" takes an int precision; longer writes print their first INT_MAX bytes.
  const int len = n > INT_MAX ? INT_MAX : static_cast<int>(n);
  mexPrintf("%.*s", len, s);
  drawnow();
  return n;
}

int mexStream::overflow(int c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return 1;
  const char ch = traits_type::to_char_type(c);
  if (mexHostCall::active()) {
    pass_on(m_previous, &ch, 1);
    return 1;
  }
  const mexHostCall inside;
  mexPrintf("%.1s", &ch);
  drawnow();
  return 1;
}

int mex_printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text;
  const int needed = vformat_text(text, fmt, args);
  va_end(args);
  if (needed < 0) return needed;
  const mexHostCall inside;
  return mexPrintf("%s", text.c_str());
}

void mex_error(const std::string& message) {
  if (gateway_depth > 0) throw mexError(message);
  // No gateway frame will catch this: copy the text where no stack frame
  // owns it, since the host may leave by longjmp.
  static std::string text;
  text = message;
  if (innermost) innermost->restore();
  mexErrMsgTxt(text.c_str());
  std::abort();  // mexErrMsgTxt does not return
}

void run_gateway(const std::function<void()>& body) {
  // Outlives this frame: the host may leave mexErrMsgTxt by longjmp.
  static std::string failure;
  bool failed = false;
  {
    mexStream stream;
    stream.install();
    ++gateway_depth;
    try {
      body();
    } catch (const std::bad_alloc&) {
      failed = true;
      failure = "Out of memory.";
    } catch (const std::exception& e) {
      failed = true;
      try {
        failure = e.what();
      } catch (...) {
        failure = "Out of memory.";
      }
    } catch (...) {
      failed = true;
      failure = "Unexpected error.";
    }
    --gateway_depth;
    stream.restore();
  }
  if (failed) mexErrMsgTxt(failure.c_str());
}

}  // namespace vorl
