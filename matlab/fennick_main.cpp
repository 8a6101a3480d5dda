// fennick_mex: removes small triangles from a mesh.
//
//   FF = fennick_mex(V, F)
//   FF = fennick_mex(V, F, eps)
//
// V is #V x 3, F is #F x 3 with 1-based vertex indices, eps a scalar
// threshold factor (default the single-precision value of 1e-7). FF holds
// the remaining triangles, 1-based, in input order; V is not changed. The
// result is created even without a requested output, so it shows as ans.
#include <Eigen/Core>
#include <cstddef>

#include "fennick/fennick.h"
#include "mexStream.h"
#include "mex_host.h"
#include "mex_inputs.h"

namespace {

// The single-precision value nearest to 1e-7, widened.
constexpr double default_eps = 1.0000000116860974e-07;

// Checks V and F in the documented order, then the scalar eps; only after
// those, refuses what the collapse cannot take: anything but 3 columns,
// inputs that are not real dense doubles, face indices that are not whole
// numbers in 1..#V, and vertices whose bounding-box diagonal is not finite.
// Then copies V, and F made 0-based.
void parse_rhs(int nrhs, const mxArray* prhs[], Eigen::MatrixXd& V, Eigen::MatrixXi& F,
               double& eps) {
  using vorl::mexError;
  const int dim = static_cast<int>(mxGetN(prhs[0]));
  if (dim != 2 && dim != 3)
    throw mexError("Mesh vertex list must be #V by 2 or 3 list of vertex positions");
  if (static_cast<int>(mxGetN(prhs[1])) != dim)
    throw mexError("Mesh facet size must equal dimension");
  if (nrhs == 3 && (mxGetM(prhs[2]) != 1 || mxGetN(prhs[2]) != 1))
    throw mexError("3rd argument should be scalar");

  // The collapse measures three corners per face.
  if (dim != 3) throw mexError("Mesh must be a triangle mesh: #V by 3 vertices and #F by 3 faces");
  vorl::require_real_dense_double(prhs[0], "Mesh vertex list");
  vorl::require_real_dense_double(prhs[1], "Mesh facet list");
  if (nrhs == 3) vorl::require_real_dense_double(prhs[2], "3rd argument");
  const int n = static_cast<int>(mxGetM(prhs[0]));
  const int m = static_cast<int>(mxGetM(prhs[1]));
  const double* f = mxGetPr(prhs[1]);
  vorl::require_one_based_indices(f, static_cast<std::size_t>(m) * dim, n,
                                  "Mesh facet indices must be whole numbers from 1 to #V");

  V = Eigen::Map<const Eigen::MatrixXd>(mxGetPr(prhs[0]), n, dim);
  // Against an infinite size every face would be small.
  if (!fennick_diagonal_is_finite(V))
    throw mexError("Mesh bounding-box diagonal and its square must be finite");
  F.resize(m, dim);
  for (int c = 0; c < dim; ++c)
    for (int i = 0; i < m; ++i)
      F(i, c) = static_cast<int>(f[i + static_cast<std::size_t>(c) * m]) - 1;
  eps = nrhs == 3 ? mxGetPr(prhs[2])[0] : default_eps;
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Before the stream is installed: nothing to restore.
  if (nrhs != 2 && nrhs != 3) mexErrMsgTxt("The number of input arguments must be 2 or 3.");
  vorl::run_gateway([&] {
    Eigen::MatrixXd V;
    Eigen::MatrixXi F;
    double eps = default_eps;
    parse_rhs(nrhs, prhs, V, F, eps);
    Eigen::MatrixXi FF;
    fennick(V, F, eps, FF);
    plhs[0] =
        vorl::mx_create_double_matrix_700(static_cast<int>(FF.rows()), static_cast<int>(FF.cols()));
    double* out = mxGetPr(plhs[0]);
    for (Eigen::Index k = 0; k < FF.size(); ++k) out[k] = FF.data()[k] + 1.0;
  });
}
