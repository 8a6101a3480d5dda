// How the peeling model fails: every failed check becomes one PeelingError
// whose text is what the MEX gateway shows through mexErrMsgTxt. The model
// never calls the host's error function itself, so it can be used (and
// tested) without a host, and the gateway keeps the single place that restores
// std::cout before reporting.
#pragma once

#include <stdexcept>
#include <string>

class PeelingError : public std::runtime_error {
 public:
  explicit PeelingError(const std::string& text) : std::runtime_error(text) {}
};

// Throws PeelingError with the report
//   "Peeling:<line>: failed assertion `<expression>'\n".
[[noreturn]] void peelingAssertFailed(int line, const char* expression);

// A consistency check of the model; always on, in every build type. The
// report quotes the expression as written at the call site, so the reports
// users know keep their spelling behind "clang-format off" guards.
#define PEELING_ASSERT(expr) ((expr) ? static_cast<void>(0) : peelingAssertFailed(__LINE__, #expr))
