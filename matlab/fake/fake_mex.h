// A stand-in for the host's mex functions, so that code printing through
// vorl::mexStream or ending calls with mexErrMsgTxt runs under GoogleTest.
// Link the CMake target vorl_fake_mex; it compiles vorl::mexStream against
// these functions and defines VORL_FAKE_MEX for its users, so mex_host.h
// declares them.
//
//   mexPrintf      appends the formatted text to printed(); with
//                  set_echo_to_cout(true) it also writes that text to
//                  std::cout, as Octave does
//   mexEvalString  records the command
//   mexErrMsgTxt   throws vorl_fake_mex::Error carrying the message
#pragma once

#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace vorl_fake_mex {

struct Error : std::runtime_error {
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Text of every mexPrintf since the last clear(), concatenated.
const std::string& printed();
// Number of mexPrintf calls since the last clear().
int print_calls();
// Commands given to mexEvalString since the last clear(), in order.
const std::vector<std::string>& evaluated();
// Messages given to mexErrMsgTxt since the last clear().
const std::vector<std::string>& errors();
// std::cout's buffer at the moment of the last mexErrMsgTxt (null if none).
std::streambuf* cout_buffer_at_last_error();
// Forgets everything recorded; keeps the echo setting.
void clear();
// Octave writes mexPrintf's text into std::cout; this mimics it.
void set_echo_to_cout(bool echo);

}  // namespace vorl_fake_mex
