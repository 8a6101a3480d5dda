// Meshes built in code for the self-intersection tests and benchmarks.
#pragma once

#include <Eigen/Core>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "../common/test_meshes.h"

namespace skorrel_meshes {

using Mesh = vorl_test::Mesh;

inline Mesh make(const std::vector<std::array<double, 3>>& v,
                 const std::vector<std::array<int, 3>>& f) {
  Mesh m;
  m.V.resize(v.size(), 3);
  m.F.resize(f.size(), 3);
  for (std::size_t i = 0; i < v.size(); ++i)
    for (int c = 0; c < 3; ++c) m.V(i, c) = v[i][c];
  for (std::size_t i = 0; i < f.size(); ++i)
    for (int c = 0; c < 3; ++c) m.F(i, c) = f[i][c];
  return m;
}

// Both meshes in one, the faces of b renumbered after those of a.
inline Mesh join(const Mesh& a, const Mesh& b) { return vorl_test::combined(a, b); }

// Icosahedron whose faces are each cut into n*n triangles, projected onto a
// sphere of the given radius and centre: 20*n*n faces, closed, manifold,
// outward facing.
inline Mesh sphere(int n, double radius = 1.0,
                   const Eigen::RowVector3d& centre = Eigen::RowVector3d::Zero()) {
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  const double ico_v[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                               {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                               {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const int ico_f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // A grid point is keyed by its nonzero (corner, weight) terms, so that the
  // points on an edge shared by two faces are made once.
  std::map<std::vector<std::pair<int, int>>, int> index;
  std::vector<std::array<double, 3>> verts;
  std::vector<std::array<int, 3>> faces;
  auto point = [&](const int c[3], int i, int j) {
    const int w[3] = {n - i - j, i, j};
    std::vector<std::pair<int, int>> key;
    for (int k = 0; k < 3; ++k)
      if (w[k]) key.emplace_back(c[k], w[k]);
    std::sort(key.begin(), key.end());
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    Eigen::RowVector3d p = Eigen::RowVector3d::Zero();
    for (int k = 0; k < 3; ++k)
      p += w[k] * Eigen::RowVector3d(ico_v[c[k]][0], ico_v[c[k]][1], ico_v[c[k]][2]);
    p = p.normalized() * radius + centre;
    verts.push_back({p(0), p(1), p(2)});
    const int id = static_cast<int>(verts.size()) - 1;
    index.emplace(key, id);
    return id;
  };
  for (const auto& c : ico_f) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; i + j < n; ++j) {
        faces.push_back({point(c, i, j), point(c, i + 1, j), point(c, i, j + 1)});
        if (i + j + 2 <= n)
          faces.push_back({point(c, i + 1, j), point(c, i + 1, j + 1), point(c, i, j + 1)});
      }
    }
  }
  return make(verts, faces);
}

// Two spheres of n*n*20 faces each that pass through each other.
inline Mesh two_spheres(int n) {
  return join(sphere(n), sphere(n, 0.9, Eigen::RowVector3d(0.61, 0.37, 0.23)));
}

// Surface of the axis-aligned box [lo, lo + size]^3 cut into m*m squares per
// side, each split in two along a diagonal: closed, manifold, outward facing.
// With dyadic lo, size and m a power of two every coordinate is dyadic.
inline Mesh cube(int m, const Eigen::RowVector3d& lo, double size) {
  std::map<std::array<int, 3>, int> index;
  std::vector<std::array<double, 3>> verts;
  std::vector<std::array<int, 3>> faces;
  auto point = [&](std::array<int, 3> g) {
    auto it = index.find(g);
    if (it != index.end()) return it->second;
    verts.push_back({lo(0) + size * g[0] / m, lo(1) + size * g[1] / m, lo(2) + size * g[2] / m});
    index.emplace(g, static_cast<int>(verts.size()) - 1);
    return static_cast<int>(verts.size()) - 1;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) {
          std::array<int, 3> g[4];
          for (int k = 0; k < 4; ++k) {
            g[k][axis] = side * m;
            g[k][u] = i + (k == 1 || k == 2);
            g[k][v] = j + (k >= 2);
          }
          int q[4];
          for (int k = 0; k < 4; ++k) q[k] = point(g[k]);
          // (u, v, axis) is right-handed: counter-clockwise seen from +axis.
          if (side == 1) {
            faces.push_back({q[0], q[1], q[2]});
            faces.push_back({q[0], q[2], q[3]});
          } else {
            faces.push_back({q[0], q[2], q[1]});
            faces.push_back({q[0], q[3], q[2]});
          }
        }
      }
    }
  }
  return make(verts, faces);
}

// The unit square z = 0 as two triangles, crossed by n small triangles at
// random spots, each with its own vertices: corners (x, y, -0.1),
// (x + d, y, -0.1) and (x + d/2, y + d/3, 0.1), d = 0.3/sqrt(n). Each small
// triangle crosses the square in a segment, so one large face collects about
// n intersection segments; a few small triangles also cross each other or
// the square's diagonal. The spots come from a seeded std::mt19937, whose
// output is fixed by the standard, so the mesh is the same everywhere.
inline Mesh comb(int n, unsigned seed = 1) {
  std::vector<std::array<double, 3>> verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<std::array<int, 3>> faces = {{0, 1, 2}, {0, 2, 3}};
  const double d = 0.3 / std::sqrt(static_cast<double>(n));
  std::mt19937 rng(seed);
  // A double in [0, 1) from one 32-bit draw, exactly.
  auto unit = [&] { return rng() * (1.0 / 4294967296.0); };
  for (int k = 0; k < n; ++k) {
    const double x = unit() * (1 - d), y = unit() * (1 - d / 3);
    const int v = static_cast<int>(verts.size());
    verts.push_back({x, y, -0.1});
    verts.push_back({x + d, y, -0.1});
    verts.push_back({x + d / 2, y + d / 3, 0.1});
    faces.push_back({v, v + 1, v + 2});
  }
  return make(verts, faces);
}

}  // namespace skorrel_meshes
