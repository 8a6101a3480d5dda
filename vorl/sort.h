// Sorting with the permutation that sorts.
#pragma once

#include <Eigen/Core>
#include <cmath>
#include <cstddef>
#include <vector>

#include "vorl/SortableRow.h"

namespace vorl {

// The order the sort uses: the element type's own less-than, except that a
// NaN is placed after every number (and NaNs tie with each other), so lists
// holding NaN still have a consistent order and the sort stays in bounds.
template <typename T>
inline bool sort_less(const T& a, const T& b) {
  return a < b;
}

inline bool sort_less(double a, double b) { return a < b || (std::isnan(b) && !std::isnan(a)); }

// The same order over the first n entries of two rows: the first pair it
// tells apart decides (-1 when a comes first, 1 when b does); 0 on a tie.
template <typename Scalar>
inline int sort_compare(const Scalar* a, const Scalar* b, Eigen::Index n) {
  for (Eigen::Index i = 0; i < n; ++i) {
    if (sort_less(a[i], b[i])) return -1;
    if (sort_less(b[i], a[i])) return 1;
  }
  return 0;
}

inline bool sort_less(const SortableRow<Eigen::VectorXd>& a,
                      const SortableRow<Eigen::VectorXd>& b) {
  const Eigen::Index m = a.data.size() < b.data.size() ? a.data.size() : b.data.size();
  const int c = sort_compare(a.data.data(), b.data.data(), m);
  return c != 0 ? c < 0 : a.data.size() < b.data.size();
}

// Compares two positions of a list by the values stored there. T is a
// const reference to the list, which is never copied. Tied values give
// false both ways.
template <class T>
struct IndexLessThan {
  IndexLessThan(const T arr) : arr(arr) {}
  bool operator()(const size_t a, const size_t b) const { return sort_less(arr[a], arr[b]); }
  const T arr;
};

// sorted[i] = unsorted[index[i]], ascending (or descending) by the order
// above. Only positions are moved while sorting; each value is copied once.
// Tied values come in an unspecified order, and the descending index is
// exactly the ascending one reversed. sorted may be unsorted itself.
// T = int, double, SortableRow<Eigen::VectorXi>, SortableRow<Eigen::VectorXd>.
template <class T>
void sort(const std::vector<T>& unsorted, const bool ascending, std::vector<T>& sorted,
          std::vector<size_t>& index);

// Sorts every column (dim == 1) or every row (any other dim) of X on its own
// into Y; IX holds, per entry of Y, its source position within its line.
// Int entries pass through double exactly. X = Eigen::MatrixXi or
// Eigen::MatrixXd; IX = Eigen::MatrixXi. Y may be X itself.
template <typename DerivedX, typename DerivedIX>
void sort(const Eigen::PlainObjectBase<DerivedX>& X, const int dim, const bool ascending,
          Eigen::PlainObjectBase<DerivedX>& Y, Eigen::PlainObjectBase<DerivedIX>& IX);

}  // namespace vorl
