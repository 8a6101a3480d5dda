/*
 * Sorts lists and matrix lines by ordering positions instead of values, then gathering the values
 * through the finished permutation. The matrix form copies one column or row at a time into a
 * buffer of doubles, runs the list form on it, and writes back the sorted values with their source
 * positions. The template bodies live here, so callers elsewhere can link only against the
 * instantiations at the bottom.
 */
#include "vorl/sort.h"

#include <algorithm>

#include "vorl/reorder.h"

namespace vorl {

template <class T>
void sort(const std::vector<T>& unsorted, const bool ascending, std::vector<T>& sorted,
          std::vector<size_t>& index) {
  const size_t n = unsorted.size();
  index.resize(n);
  for (size_t i = 0; i < n; ++i) index[i] = i;
  // The comparator reads unsorted throughout, so no value may move until this returns. For {30,
  // 10, 20} the index becomes {1, 2, 0}.
  std::sort(index.begin(), index.end(), IndexLessThan<const std::vector<T>&>(unsorted));
  // Reversing the finished index turns {1, 2, 0} into {0, 2, 1}, so ties come out reversed as
  // well.
  if (!ascending) std::reverse(index.begin(), index.end());
  // When sorted is unsorted itself it already has n elements, so this leaves the values in place
  // for the gathering step.
  sorted.resize(n);
  reorder(unsorted, index, sorted);
}

template <typename DerivedX, typename DerivedIX>
void sort(const Eigen::PlainObjectBase<DerivedX>& X, const int dim, const bool ascending,
          Eigen::PlainObjectBase<DerivedX>& Y, Eigen::PlainObjectBase<DerivedIX>& IX) {
  using Scalar = typename DerivedX::Scalar;
  Y.resize(X.rows(), X.cols());
  IX.resize(X.rows(), X.cols());
  const bool columns = dim == 1;
  const Eigen::Index lines = columns ? X.cols() : X.rows();
  const Eigen::Index length = columns ? X.rows() : X.cols();
  std::vector<double> line(length);
  std::vector<size_t> index;
  // Each line is read completely before any of it is written, which is what lets Y be X.
  for (Eigen::Index l = 0; l < lines; ++l) {
    for (Eigen::Index j = 0; j < length; ++j) {
      line[j] = static_cast<double>(columns ? X(j, l) : X(l, j));
    }
    // The buffer is both input and output here; index is resized by the call, so both vectors are
    // reused from line to line.
    sort(line, ascending, line, index);
    for (Eigen::Index j = 0; j < length; ++j) {
      const Scalar value = static_cast<Scalar>(line[j]);
      const int from = static_cast<int>(index[j]);
      if (columns) {
        Y(j, l) = value;
        IX(j, l) = from;
      } else {
        Y(l, j) = value;
        IX(l, j) = from;
      }
    }
  }
}

template void sort<int>(const std::vector<int>&, const bool, std::vector<int>&,
                        std::vector<size_t>&);
template void sort<double>(const std::vector<double>&, const bool, std::vector<double>&,
                           std::vector<size_t>&);
template void sort<SortableRow<Eigen::VectorXi>>(const std::vector<SortableRow<Eigen::VectorXi>>&,
                                                 const bool,
                                                 std::vector<SortableRow<Eigen::VectorXi>>&,
                                                 std::vector<size_t>&);
template void sort<SortableRow<Eigen::VectorXd>>(const std::vector<SortableRow<Eigen::VectorXd>>&,
                                                 const bool,
                                                 std::vector<SortableRow<Eigen::VectorXd>>&,
                                                 std::vector<size_t>&);
template void sort<Eigen::MatrixXi, Eigen::MatrixXi>(const Eigen::PlainObjectBase<Eigen::MatrixXi>&,
                                                     const int, const bool,
                                                     Eigen::PlainObjectBase<Eigen::MatrixXi>&,
                                                     Eigen::PlainObjectBase<Eigen::MatrixXi>&);
template void sort<Eigen::MatrixXd, Eigen::MatrixXi>(const Eigen::PlainObjectBase<Eigen::MatrixXd>&,
                                                     const int, const bool,
                                                     Eigen::PlainObjectBase<Eigen::MatrixXd>&,
                                                     Eigen::PlainObjectBase<Eigen::MatrixXi>&);

}  // namespace vorl
