// Seeded grid meshes full of slivers, for the collapse tests and benchmark.
#pragma once

#include <Eigen/Core>
#include <random>

namespace fennick_test {

// An n by n grid of unit squares, each cut into two triangles, except that a
// share of the squares (sliver_share) gets an extra vertex just above a
// random point of its bottom edge and four triangles, one of them a sliver
// of height up to 1e-6 (sometimes 0, which gives an area of 0 or NaN).
// About 2 n^2 faces, plus 2 more per sliver square.
inline void sliver_grid(int n, double sliver_share, unsigned seed, Eigen::MatrixXd& V,
                        Eigen::MatrixXi& F) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int grid = (n + 1) * (n + 1);
  std::vector<int> extra(static_cast<size_t>(n) * n, -1);
  std::vector<double> ex, ey;
  int faces = 0;
  for (int s = 0; s < n * n; ++s) {
    if (unit(rng) < sliver_share) {
      extra[s] = grid + static_cast<int>(ex.size());
      const int i = s % n, j = s / n;
      const double t = 0.01 + 0.98 * unit(rng);
      const double h = unit(rng) < 0.05 ? 0.0 : 1e-6 * unit(rng);
      ex.push_back(i + t);
      ey.push_back(j + h);
      faces += 4;
    } else {
      faces += 2;
    }
  }
  V.resize(grid + static_cast<int>(ex.size()), 3);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) V.row(j * (n + 1) + i) << i, j, 0.0;
  for (size_t k = 0; k < ex.size(); ++k) V.row(grid + static_cast<int>(k)) << ex[k], ey[k], 0.0;
  F.resize(faces, 3);
  int f = 0;
  for (int s = 0; s < n * n; ++s) {
    const int i = s % n, j = s / n;
    const int a = j * (n + 1) + i, b = a + 1, c = b + n + 1, d = a + n + 1;
    if (extra[s] < 0) {
      F.row(f++) << a, b, c;
      F.row(f++) << a, c, d;
    } else {
      const int p = extra[s];
      F.row(f++) << a, p, d;
      F.row(f++) << p, b, c;
      F.row(f++) << p, c, d;
      F.row(f++) << a, b, p;  // the sliver
    }
  }
}

}  // namespace fennick_test
