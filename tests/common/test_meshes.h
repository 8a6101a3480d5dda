// The triangle mesh the test suites and benchmarks build in code, and the
// helpers on it that more than one suite needs.
#pragma once

#include <Eigen/Core>

namespace vorl_test {

struct Mesh {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
};

// Both meshes in one vertex and face list (b's indices shifted past a's
// vertices).
inline Mesh combined(const Mesh& a, const Mesh& b) {
  Mesh m;
  m.V.resize(a.V.rows() + b.V.rows(), 3);
  m.V << a.V, b.V;
  m.F.resize(a.F.rows() + b.F.rows(), 3);
  m.F << a.F, (b.F.array() + static_cast<int>(a.V.rows())).matrix();
  return m;
}

}  // namespace vorl_test
