// gyvel_mex: winding numbers of query points with respect to a mesh.
//
//   W = gyvel_mex(V, F, O)
//   W = gyvel_mex(V, F, O, 'Hierarchical', logical, ...)
//
// V is #V x dim (dim 2 or 3), F is #F x dim with 1-based vertex indices
// (triangles in 3D, directed edges in 2D), O is #O x dim. W is #O x 1, the
// unnormalised winding numbers: 4*pi inside a closed outward-facing mesh,
// -2*pi inside a counter-clockwise polygon. 3D input goes through the
// bounding hierarchy unless 'Hierarchical' is false; 2D is always summed
// directly. Prints one "Elapsed time is ... seconds" line per computation.
#include <Eigen/Core>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mexStream.h"
#include "mex_host.h"
#include "mex_inputs.h"
#include "vorl/get_seconds.h"
#include "winding/AABB.h"
#include "winding/gyvel.h"

namespace {

struct gyvel_params {
  bool hierarchical = true;
};

struct MxFree {
  void operator()(char* p) const { mxFree(p); }
};

std::string array_text(const mxArray* a) {
  std::unique_ptr<char, MxFree> text(mxArrayToString(a));
  return text ? std::string(text.get()) : std::string();
}

// The first element of a non-empty logical array. A sparse one stores only
// some entries, so element (0, 0) is stored only when column 0 starts with
// row 0.
bool first_logical(const mxArray* a) {
  const mxLogical* data = static_cast<const mxLogical*>(mxGetData(a));
  if (!mxIsSparse(a)) return data[0];
  const mwIndex* jc = mxGetJc(a);
  const mwIndex* ir = mxGetIr(a);
  return jc[1] > jc[0] && ir[jc[0]] == 0 && data[jc[0]];
}

// Checks the inputs in the documented order and takes V, F and O in place.
// Beyond the documented checks it refuses, last, inputs that are not real
// dense doubles and face indices that are not whole numbers in 1..#V.
void parse_rhs(int nrhs, const mxArray* prhs[], int& dim, const double*& V, int& n,
               const double*& F, int& m, const double*& O, int& no, gyvel_params& params) {
  using vorl::mexError;
  if (nrhs < 3) throw mexError("The number of input arguments must be >=3.");
  dim = static_cast<int>(mxGetN(prhs[0]));
  if (dim != 2 && dim != 3)
    throw mexError("Mesh vertex list must be #V by 2 or 3 list of vertex positions");
  if (static_cast<int>(mxGetN(prhs[1])) != dim)
    throw mexError("Mesh \"face\" simplex size must equal dimension");
  n = static_cast<int>(mxGetM(prhs[0]));
  m = static_cast<int>(mxGetM(prhs[1]));
  if (static_cast<int>(mxGetN(prhs[2])) != dim)
    throw mexError("Origin list dimension must match vertex list dimension");
  no = static_cast<int>(mxGetM(prhs[2]));

  params.hierarchical = true;
  int p = 3;
  while (p < nrhs) {
    if (!mxIsChar(prhs[p])) throw mexError("Parameter names should be char strings");
    const std::string name = array_text(prhs[p]);
    if (name == "Hierarchical") {
      if (p + 1 >= nrhs) throw mexError("Parameter '" + name + "' requires argument");
      const mxArray* value = prhs[p + 1];
      // An empty logical array holds no value to read.
      if (!mxIsLogical(value) || mxGetNumberOfElements(value) == 0)
        throw mexError("Parameter '" + name + "' requires Logical argument");
      params.hierarchical = first_logical(value);
      if (params.hierarchical && dim != 3)
        throw mexError("Hierarchical only supported for dim = 3");
      p += 2;
    } else {
      throw mexError("Unsupported parameter: " + name);
    }
  }

  vorl::require_real_dense_double(prhs[0], "Mesh vertex list");
  vorl::require_real_dense_double(prhs[1], "Mesh \"face\" list");
  vorl::require_real_dense_double(prhs[2], "Origin list");
  V = mxGetPr(prhs[0]);
  F = mxGetPr(prhs[1]);
  O = mxGetPr(prhs[2]);
  vorl::require_one_based_indices(F, static_cast<std::size_t>(m) * dim, n,
                                  "Mesh \"face\" indices must be whole numbers from 1 to #V");
}

// With at least one output requested, creates it as a real no x 1 matrix
// and points W at its data; otherwise leaves W alone.
void prepare_lhs(int nlhs, mxArray* plhs[], int no, double*& W) {
  if (nlhs <= 0) return;
  plhs[0] = vorl::mx_create_double_matrix_730(static_cast<std::size_t>(no), 1);
  W = mxGetPr(plhs[0]);
}

void hierarchical_gyvel(const double* V, int n, const std::vector<double>& F0, int m,
                        const double* O, int no, double* W) {
  const Eigen::MatrixXd VV = Eigen::Map<const Eigen::MatrixXd>(V, n, 3);
  Eigen::MatrixXi FF(m, 3);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < m; ++i)
      FF(i, c) = static_cast<int>(F0[i + static_cast<std::size_t>(c) * m]);
  using Tree = AABB<Eigen::Vector3d>;
  Tree tree(VV, FF);
  tree.split_method = Tree::MEDIAN_SPLIT;
  tree.grow();
  BoundingTree<Eigen::Vector3d>::method = BoundingTree<Eigen::Vector3d>::EXACT_DESCENT;
  // Each iteration only reads the grown tree; nothing here calls the host.
#pragma omp parallel for schedule(static) if (no > 1000)
  for (int i = 0; i < no; ++i) {
    const Eigen::Vector3d p(O[i], O[i + no], O[i + 2 * static_cast<std::size_t>(no)]);
    W[i] = tree.gyvel(p);
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  vorl::run_gateway([&] {
    int dim = 0, n = 0, m = 0, no = 0;
    const double* V = nullptr;
    const double* F = nullptr;
    const double* O = nullptr;
    gyvel_params params;
    parse_rhs(nrhs, prhs, dim, V, n, F, m, O, no, params);

    std::vector<double> F0(static_cast<std::size_t>(m) * dim);
    for (std::size_t k = 0; k < F0.size(); ++k) F0[k] = F[k] - 1.0;
    if (nlhs <= 0) return;

    double* W = nullptr;
    prepare_lhs(nlhs, plhs, no, W);
    const double t0 = vorl::get_seconds();
    if (params.hierarchical && dim == 3) {
      hierarchical_gyvel(V, n, F0, m, O, no, W);
    } else if (dim == 2) {
      gyvel_2(V, n, F0.data(), m, O, no, W);
    } else {
      gyvel_3(V, n, F0.data(), m, O, no, W);
    }
    const double t1 = vorl::get_seconds();
    vorl::mex_printf("Elapsed time is %g seconds\n", t1 - t0);
  });
}
