#include "winding/gyvel.h"

#include <omp.h>

#include <cmath>
#include <cstddef>

namespace {

// Length of a corner vector from its squared length; the zero vector keeps
// length 0 so that a point on a corner divides nothing by zero.
inline double corner_length(double s) { return s != 0.0 ? s / std::sqrt(s) : 0.0; }

// Solid angle (Van Oosterom and Strackee, doubled atan2) of the triangle
// (a, b, c), given as corner-minus-point vectors. The order of every
// operation is fixed: results must not change between builds.
inline double triangle_term(const double a[3], const double b[3], const double c[3]) {
  const double la = corner_length(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double lb = corner_length(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  const double lc = corner_length(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  const double det = a[0] * b[1] * c[2] + b[0] * c[1] * a[2] + c[0] * a[1] * b[2] -
                     c[0] * b[1] * a[2] - b[0] * a[1] * c[2] - a[0] * c[1] * b[2];
  const double bc = (b[0] * c[0] + b[1] * c[1]) + b[2] * c[2];
  const double ac = (a[0] * c[0] + a[1] * c[1]) + a[2] * c[2];
  const double ab = (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
  const double den = la * lb * lc + bc * la + ac * lb + ab * lc;
  return 2.0 * std::atan2(det, den);
}

// Contiguous block [lo, hi) of `count` items for thread t of T, the first
// count mod T threads taking one item more (OpenMP's static schedule).
inline void static_block(int count, int T, int t, int& lo, int& hi) {
  const int q = count / T, r = count % T;
  lo = t < r ? t * (q + 1) : r + t * q;
  hi = lo + (t < r ? q + 1 : q);
}

inline void zero(double* W, int no) {
  if (no <= 1000) {
    for (int j = 0; j < no; ++j) W[j] = 0.0;
    return;
  }
#pragma omp parallel for schedule(static)
  for (int j = 0; j < no; ++j) W[j] = 0.0;
}

// Adds the terms of all m elements to the points lo..hi-1, element by
// element.
template <typename Index>
void accumulate_3(const double* V, std::ptrdiff_t vn, const Index* F, std::ptrdiff_t fm,
                  const double* O, std::ptrdiff_t on, std::ptrdiff_t lo, std::ptrdiff_t hi,
                  double* W) {
  for (std::ptrdiff_t f = 0; f < fm; ++f) {
    const std::ptrdiff_t i0 = static_cast<int>(F[f]);
    const std::ptrdiff_t i1 = static_cast<int>(F[f + fm]);
    const std::ptrdiff_t i2 = static_cast<int>(F[f + 2 * fm]);
    const double v0[3] = {V[i0], V[i0 + vn], V[i0 + 2 * vn]};
    const double v1[3] = {V[i1], V[i1 + vn], V[i1 + 2 * vn]};
    const double v2[3] = {V[i2], V[i2 + vn], V[i2 + 2 * vn]};
    for (std::ptrdiff_t j = lo; j < hi; ++j) {
      const double p[3] = {O[j], O[j + on], O[j + 2 * on]};
      const double a[3] = {v0[0] - p[0], v0[1] - p[1], v0[2] - p[2]};
      const double b[3] = {v1[0] - p[0], v1[1] - p[1], v1[2] - p[2]};
      const double c[3] = {v2[0] - p[0], v2[1] - p[1], v2[2] - p[2]};
      W[j] += triangle_term(a, b, c);
    }
  }
}

template <typename Index>
void accumulate_2(const double* V, std::ptrdiff_t vn, const Index* F, std::ptrdiff_t fm,
                  const double* O, std::ptrdiff_t on, std::ptrdiff_t lo, std::ptrdiff_t hi,
                  double* W) {
  for (std::ptrdiff_t f = 0; f < fm; ++f) {
    const std::ptrdiff_t i0 = static_cast<int>(F[f]);
    const std::ptrdiff_t i1 = static_cast<int>(F[f + fm]);
    const double v0[2] = {V[i0], V[i0 + vn]};
    const double v1[2] = {V[i1], V[i1 + vn]};
    for (std::ptrdiff_t j = lo; j < hi; ++j) {
      // Point minus end-point here, the opposite of the 3D convention.
      double ux = O[j] - v0[0], uy = O[j + on] - v0[1];
      double vx = O[j] - v1[0], vy = O[j + on] - v1[1];
      const double lu = std::sqrt(ux * ux + uy * uy);
      const double lv = std::sqrt(vx * vx + vy * vy);
      if (lu != 0.0) {
        ux = ux / lu;
        uy = uy / lu;
      }
      if (lv != 0.0) {
        vx = vx / lv;
        vy = vy / lv;
      }
      W[j] += std::atan2(uy * vx - ux * vy, ux * vx + uy * vy);
    }
  }
}

// The elements stay the outer loop (each element's corners are read once
// per thread and reused for all its points), but the team splits the points
// rather than the elements: every W[j] then has one writer that adds the
// terms in element order, so no atomics are needed and the bits do not
// depend on the number of threads. Small calls skip the team entirely.
template <typename Kernel>
void run(int m, int no, double* W, Kernel&& kernel) {
  zero(W, no);
  if (!(no > 1 && m > 1000)) {
    kernel(0, no);
    return;
  }
#pragma omp parallel
  {
    int lo, hi;
    static_block(no, omp_get_num_threads(), omp_get_thread_num(), lo, hi);
    if (lo < hi) kernel(lo, hi);
  }
}

}  // namespace

template <typename Index>
void gyvel_3(const double* V, int n, const Index* F, int m, const double* O, int no, double* W) {
  run(m, no, W, [=](int lo, int hi) { accumulate_3(V, n, F, m, O, no, lo, hi, W); });
}

template <typename Index>
void gyvel_2(const double* V, int n, const Index* F, int m, const double* O, int no, double* W) {
  run(m, no, W, [=](int lo, int hi) { accumulate_2(V, n, F, m, O, no, lo, hi, W); });
}

template void gyvel_3<int>(const double*, int, const int*, int, const double*, int, double*);
template void gyvel_3<double>(const double*, int, const double*, int, const double*, int, double*);
template void gyvel_2<double>(const double*, int, const double*, int, const double*, int, double*);
