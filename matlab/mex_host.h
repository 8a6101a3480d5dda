// The one place that knows which host a plug-in is built for. Every source of
// ours includes this instead of <mex.h>.
//
//   VORL_MEX_HOST_OCTAVE  GNU Octave's mex.h (set by vorl_add_mex)
//   VORL_MEX_HOST_MATLAB  MATLAB's mex.h (set by vorl_add_mex)
//   VORL_FAKE_MEX         no host: the few mex functions the stream and the
//                         peeling model call, provided by vorl_fake_mex for
//                         unit tests (see fake_mex.h)
#pragma once

#include <cstddef>

#if defined(VORL_FAKE_MEX)

extern "C" {
int mexPrintf(const char* fmt, ...);
int mexEvalString(const char* command);
void mexErrMsgTxt(const char* message);
}

#elif defined(VORL_MEX_HOST_OCTAVE) || defined(VORL_MEX_HOST_MATLAB)

#include <mex.h>

namespace vorl {

// MATLAB binds output creation to versioned entry points (64-bit sizes in
// the _730 form, 32-bit sizes in the _700 form). Octave has only the plain
// function, with its own size type.
#if defined(VORL_MEX_HOST_OCTAVE)
inline mxArray* mx_create_double_matrix_730(std::size_t rows, std::size_t cols) {
  return mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
}
inline mxArray* mx_create_double_matrix_700(int rows, int cols) {
  return mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
}
#else
}  // namespace vorl
#if !defined(MX_COMPAT_32)
extern "C" mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag);
#endif
namespace vorl {
inline mxArray* mx_create_double_matrix_730(std::size_t rows, std::size_t cols) {
  return mxCreateDoubleMatrix_730(rows, cols, mxREAL);
}
inline mxArray* mx_create_double_matrix_700(int rows, int cols) {
  return mxCreateDoubleMatrix_700(rows, cols, mxREAL);
}
#endif

}  // namespace vorl

#else
#error "mex_host.h: build through vorl_add_mex, or link vorl_fake_mex"
#endif
