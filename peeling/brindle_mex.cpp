// MATLAB/Octave gateway of brindle:
//   outside = brindle(elements, values, facets, outside, smoothness, data)
// Checks the six inputs, reads the two sparse matrices, runs brindle() and
// returns one label per element (1 outside, 0 inside) when asked for.
#include <vector>

#include "mexStream.h"
#include "mex_host.h"
#include "peeling/brindle.h"
#include "peeling/brindle_sparse.h"

namespace {

int rows(const mxArray* a) { return static_cast<int>(mxGetM(a)); }
int cols(const mxArray* a) { return static_cast<int>(mxGetN(a)); }

// Throws rather than returning a status, so the code after a failed condition never runs and each
// later check can rely on the earlier ones.
void refuse(const char* message) { throw vorl::mexError(message); }

// The argument count is tested first because every later line indexes prhs[0] to prhs[5]. The
// first failed condition decides which message is reported.
void checkInputs(int nrhs, const mxArray* prhs[]) {
  if (nrhs != 6)
    refuse(
        "Expecting 6 input arguments: elements (numElements x (d+1), values (numElements x 1), "
        "constrained facets (numFacets x d), initial outside (numElements x 1), smoothness "
        "weights matrix (sparse numElements x numElements), data weights matrix (sparse "
        "numElements x 2)");
  const int E = rows(prhs[0]);
  const int dPlus1 = cols(prhs[0]);
  // Three columns mean triangles (d = 2), four mean tetrahedra (d = 3). brindle() returns silently
  // for any other d, so a wrong width has to be reported here.
  if (dPlus1 != 3 && dPlus1 != 4) refuse("Dimension d+1 has to be 3 or 4");
  if (rows(prhs[1]) != E) refuse("Numbers of rows of first two arguments have to match");
  if (cols(prhs[1]) != 1) refuse("Second argument has to be column vector");
  // The number of facets is free but the width is not: an empty list passes as 0 x 2 for triangles
  // or 0 x 3 for tetrahedra, while a 0 x 0 matrix is refused.
  if (cols(prhs[2]) != dPlus1 - 1) refuse("Third argument has to be numEdges x (d-1) matrix");
  if (rows(prhs[3]) != E) refuse("Numbers of rows of first and fourth arguments have to match");
  if (cols(prhs[3]) != 1) refuse("Fourth argument has to be column vector");
  for (int k = 0; k < 4; ++k)
    if (!mxIsDouble(prhs[k])) refuse("All matrices have to be doubles");
  if (!mxIsSparse(prhs[4]) || !mxIsSparse(prhs[5]))
    refuse("Fifth and sixth arguments should be sparse");
  if (rows(prhs[4]) != E) refuse("Numbers of rows of first and fifth arguments have to match");
  if (cols(prhs[4]) != E)
    refuse("Numbers of rows of first and number of columns fifth arguments have to match");
  if (rows(prhs[5]) != E) refuse("Numbers of rows of first and sixth arguments have to match");
  if (cols(prhs[5]) != 2) refuse("Sixth argument has to be a 2-column matrix");

  // Beyond the checks above: the data are read as plain real doubles, dense
  // for the first four inputs and compressed columns for the last two.
  for (int k = 0; k < 4; ++k)
    if (mxIsSparse(prhs[k]) || mxIsComplex(prhs[k]))
      refuse("First four arguments have to be dense real double matrices");
  // Being sparse does not imply double: a sparse logical matrix passes the sparsity test above,
  // yet its values cannot be read through a double pointer.
  for (int k = 4; k < 6; ++k)
    if (!mxIsDouble(prhs[k]) || mxIsComplex(prhs[k]))
      refuse("Fifth and sixth arguments have to be real double matrices");
  // Must follow the size checks, since E columns means E + 1 column starts are read. The readers
  // in mexFunction index by these arrays without testing them again.
  brindle_sparse::check("Fifth", E, E, mxGetIr(prhs[4]), mxGetJc(prhs[4]),
                        static_cast<long long>(mxGetNzmax(prhs[4])));
  brindle_sparse::check("Sixth", E, 2, mxGetIr(prhs[5]), mxGetJc(prhs[5]),
                        static_cast<long long>(mxGetNzmax(prhs[5])));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  vorl::run_gateway([&] {
    vorl::mex_printf("Compiled at %s on %s\n", __TIME__, __DATE__);
    checkInputs(nrhs, prhs);

    const int E = rows(prhs[0]);
    const int d = cols(prhs[0]) - 1;
    const std::map<std::pair<int, int>, double> smoothness =
        brindle_sparse::smoothness(E, mxGetPr(prhs[4]), mxGetIr(prhs[4]), mxGetJc(prhs[4]));
    std::vector<double> dataTermOutside, dataTermInside;
    // Column 0 holds the inside costs although the outside vector comes first in the argument
    // list. Both vectors come back with E entries.
    brindle_sparse::dataCosts(E, mxGetPr(prhs[5]), mxGetIr(prhs[5]), mxGetJc(prhs[5]),
                              dataTermOutside, dataTermInside);

    const double* initial = mxGetPr(prhs[3]);
    // A working copy, because the input array is const and brindle() changes the labels in place.
    std::vector<bool> outside(static_cast<std::size_t>(E));
    for (int i = 0; i < E; ++i) outside[i] = initial[i] != 0.0;  // NaN: outside, -0: inside

    brindle(d, E, mxGetPr(prhs[0]), mxGetPr(prhs[1]), rows(prhs[2]), mxGetPr(prhs[2]), smoothness,
            dataTermOutside, dataTermInside, outside);

    // Called without an output, the run still prints its energies but returns no labels.
    if (nlhs >= 1) {
      plhs[0] = vorl::mx_create_double_matrix_730(static_cast<std::size_t>(E), 1);
      double* labels = mxGetPr(plhs[0]);
      for (int i = 0; i < E; ++i) labels[i] = outside[i] ? 1.0 : 0.0;
    }
  });
}
