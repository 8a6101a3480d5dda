// Small meshes made in code for the engine's tests (and its benchmark):
// tetrahedron, cube, UV sphere, nested shells, planar polygons.
#pragma once

#include <Eigen/Core>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

// Mesh and combined(); by path, so the benchmark finds it too.
#include "../common/test_meshes.h"

namespace vorl_test {

// The corner tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1), faces outward.
inline Mesh tetrahedron() {
  Mesh m;
  m.V.resize(4, 3);
  m.V << 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1;
  m.F.resize(4, 3);
  m.F << 1, 2, 3, 0, 3, 2, 0, 1, 3, 0, 2, 1;
  return m;
}

// Axis-aligned box lo..hi as 12 outward triangles. Corner k takes the upper
// x if bit 4 is set, upper y for bit 2, upper z for bit 1.
inline Mesh box(const Eigen::Vector3d& lo, const Eigen::Vector3d& hi) {
  Mesh m;
  m.V.resize(8, 3);
  for (int k = 0; k < 8; ++k)
    m.V.row(k) << ((k & 4) ? hi.x() : lo.x()), ((k & 2) ? hi.y() : lo.y()),
        ((k & 1) ? hi.z() : lo.z());
  m.F.resize(12, 3);
  m.F << 0, 6, 4, 0, 2, 6, 0, 3, 2, 0, 1, 3, 2, 7, 6, 2, 3, 7, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
      1, 5, 7, 1, 7, 3;
  return m;
}

inline Mesh unit_cube() { return box(Eigen::Vector3d(0, 0, 0), Eigen::Vector3d(1, 1, 1)); }

// Every face with its corner order reversed.
inline Mesh reversed(Mesh m) {
  m.F.col(0).swap(m.F.col(2));
  return m;
}

// UV sphere of radius r about c, outward: `slices` around the axis and
// `stacks` bands from pole to pole, 2*slices*(stacks-1) triangles.
inline Mesh uv_sphere(int slices, int stacks, double r = 1.0,
                      const Eigen::Vector3d& c = Eigen::Vector3d::Zero()) {
  const double pi = std::acos(-1.0);
  Mesh m;
  const int rings = stacks - 1;
  m.V.resize(2 + rings * slices, 3);
  m.V.row(0) = c + Eigen::Vector3d(0, 0, r);
  m.V.row(1) = c - Eigen::Vector3d(0, 0, r);
  for (int i = 0; i < rings; ++i) {
    const double t = pi * (i + 1) / stacks;
    for (int j = 0; j < slices; ++j) {
      const double p = 2 * pi * j / slices;
      m.V.row(2 + i * slices + j) = c + r * Eigen::Vector3d(std::sin(t) * std::cos(p),
                                                            std::sin(t) * std::sin(p), std::cos(t));
    }
  }
  auto ring = [&](int i, int j) { return 2 + i * slices + (j % slices); };
  m.F.resize(2 * slices * rings, 3);
  int f = 0;
  for (int j = 0; j < slices; ++j) m.F.row(f++) << 0, ring(0, j), ring(0, j + 1);
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < slices; ++j) {
      m.F.row(f++) << ring(i, j), ring(i + 1, j), ring(i + 1, j + 1);
      m.F.row(f++) << ring(i, j), ring(i + 1, j + 1), ring(i, j + 1);
    }
  for (int j = 0; j < slices; ++j) m.F.row(f++) << 1, ring(rings - 1, j + 1), ring(rings - 1, j);
  return m;
}

// Faces of m except those whose index is listed (sorted ascending).
inline Mesh without_faces(const Mesh& m, const std::vector<int>& drop) {
  Mesh r;
  r.V = m.V;
  r.F.resize(m.F.rows() - int(drop.size()), 3);
  int k = 0, d = 0;
  for (int f = 0; f < m.F.rows(); ++f) {
    if (d < int(drop.size()) && drop[d] == f) {
      ++d;
      continue;
    }
    r.F.row(k++) = m.F.row(f);
  }
  return r;
}

// The faces shuffled, so that splits see an unordered list (our own LCG).
inline Mesh shuffled(Mesh m, unsigned seed) {
  unsigned long long s = seed;
  for (Eigen::Index i = m.F.rows() - 1; i > 0; --i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const Eigen::Index j = Eigen::Index((s >> 33) % (unsigned long long)(i + 1));
    m.F.row(i).swap(m.F.row(j));
  }
  return m;
}

// Every step-th face (from the first) with its orientation reversed.
inline Mesh with_reversed_faces(Mesh m, int step) {
  for (Eigen::Index f = 0; f < m.F.rows(); f += step) std::swap(m.F(f, 0), m.F(f, 2));
  return m;
}

// A triangle soup: every face with its own copies of its corners.
inline Mesh soup(const Mesh& m) {
  Mesh s;
  s.V.resize(3 * m.F.rows(), 3);
  s.F.resize(m.F.rows(), 3);
  for (Eigen::Index f = 0; f < m.F.rows(); ++f)
    for (int c = 0; c < 3; ++c) {
      s.V.row(3 * f + c) = m.V.row(m.F(f, c));
      s.F(f, c) = int(3 * f + c);
    }
  return s;
}

// Points drawn uniformly from the box lo..hi with a fixed seed (an LCG of
// our own, so the sequence is the same on every platform).
inline Eigen::MatrixXd random_points(int count, const Eigen::Vector3d& lo,
                                     const Eigen::Vector3d& hi, unsigned seed = 1) {
  Eigen::MatrixXd P(count, 3);
  unsigned long long s = seed * 6364136223846793005ULL + 1442695040888963407ULL;
  auto next = [&] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(s >> 11) / double(1ULL << 53);
  };
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) P(i, k) = lo(k) + (hi(k) - lo(k)) * next();
  return P;
}

// Regular polygon of `count` vertices on a circle, as directed edges,
// counter-clockwise (or clockwise).
struct Polygon {
  Eigen::MatrixXd V;  // count x 2
  Eigen::MatrixXd E;  // count x 2, indices held as doubles
};
inline Polygon circle_polygon(int count, bool ccw = true) {
  const double pi = std::acos(-1.0);
  Polygon p;
  p.V.resize(count, 2);
  p.E.resize(count, 2);
  for (int i = 0; i < count; ++i) {
    const double t = 2 * pi * i / count;
    p.V.row(i) << std::cos(t), std::sin(t);
    const int a = i, b = (i + 1) % count;
    p.E.row(i) << (ccw ? a : b), (ccw ? b : a);
  }
  return p;
}

}  // namespace vorl_test
