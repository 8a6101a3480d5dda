// Test-only plug-in: S = brindle_csc_probe(m, n, ir, jc, pr) makes an m x n
// sparse double matrix straight from compressed columns (0-based row indices
// ir, column starts jc, values pr), with no clean-up, so the brindle tests
// can hand it stored zeros, duplicate entries and broken index arrays.
#include <cstddef>

#include "mexStream.h"
#include "mex_host.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  vorl::run_gateway([&] {
    if (nrhs != 5 || nlhs != 1)
      throw vorl::mexError("usage: S = brindle_csc_probe(m, n, ir, jc, pr)");
    for (int k = 0; k < 5; ++k)
      if (!mxIsDouble(prhs[k]) || mxIsSparse(prhs[k]) || mxIsComplex(prhs[k]))
        throw vorl::mexError("brindle_csc_probe: dense real doubles expected");
    const std::size_t m = static_cast<std::size_t>(mxGetScalar(prhs[0]));
    const std::size_t n = static_cast<std::size_t>(mxGetScalar(prhs[1]));
    const std::size_t stored = mxGetNumberOfElements(prhs[4]);
    if (mxGetNumberOfElements(prhs[2]) != stored || mxGetNumberOfElements(prhs[3]) != n + 1)
      throw vorl::mexError("brindle_csc_probe: ir and pr need one entry per value, jc n+1");
    mxArray* S = mxCreateSparse(m, n, stored > 0 ? stored : 1, mxREAL);
    mwIndex* ir = mxGetIr(S);
    mwIndex* jc = mxGetJc(S);
    double* pr = mxGetPr(S);
    const double* IR = mxGetPr(prhs[2]);
    const double* JC = mxGetPr(prhs[3]);
    const double* PR = mxGetPr(prhs[4]);
    for (std::size_t k = 0; k < stored; ++k) {
      ir[k] = static_cast<mwIndex>(IR[k]);
      pr[k] = PR[k];
    }
    for (std::size_t j = 0; j <= n; ++j) jc[j] = static_cast<mwIndex>(JC[j]);
    plhs[0] = S;
  });
}
