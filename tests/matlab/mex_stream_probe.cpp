// A plug-in that drives vorl::mexStream inside a real host, for the Octave
// tests: mex_stream_probe(mode) with mode
//   "write"     a fixed mix of stream writes and one direct print
//   "error"     a partial line, then a gateway error
//   "deep"      vorl::mex_error from below the gateway
//   "badalloc"  std::bad_alloc escaping the gateway body
#include <iostream>
#include <new>
#include <string>

#include "mexStream.h"
#include "mex_host.h"

namespace {

void fail_deep() { vorl::mex_error("deep failure"); }

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* /*plhs*/[], int nrhs, const mxArray* prhs[]) {
  vorl::run_gateway([&] {
    if (nrhs != 1 || !mxIsChar(prhs[0])) throw vorl::mexError("usage: mex_stream_probe(mode)");
    char* text = mxArrayToString(prhs[0]);
    const std::string mode = text ? text : "";
    mxFree(text);
    if (mode == "write") {
      std::cout << "abc" << std::endl;
      std::cout.write("ab\0cd", 5);
      std::cout << '\n' << 42 << " x" << std::flush << "\n";
      vorl::mex_printf("direct %d\n", 5);
      std::cout << "tail\n";
    } else if (mode == "error") {
      std::cout << "partial\n";
      throw vorl::mexError("probe failed");
    } else if (mode == "deep") {
      fail_deep();
    } else if (mode == "badalloc") {
      throw std::bad_alloc();
    } else {
      throw vorl::mexError("unknown mode " + mode);
    }
  });
}
