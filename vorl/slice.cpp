/*
 * Picks rows and columns by index lists, for dense matrices, vectors and sparse matrices. The
 * dense forms pull: each target entry looks up its source. The sparse form pushes: it inverts the
 * index lists, walks the stored entries of X once and sends each to all its target places.
 */
#include "vorl/slice.h"

#include <vector>

namespace vorl {

template <typename Mat>
std::enable_if_t<std::is_class<Mat>::value> slice(const Eigen::PlainObjectBase<Mat>& X,
                                                  const Eigen::VectorXi& R,
                                                  const Eigen::VectorXi& K,
                                                  Eigen::PlainObjectBase<Mat>& Y) {
  // Y must be separate from X: a change of size drops the old values, and even at equal size R =
  // (1, 0) would overwrite row 0 before row 1 reads it.
  Y.resize(R.size(), K.size());
  for (Eigen::Index j = 0; j < K.size(); ++j) {
    for (Eigen::Index i = 0; i < R.size(); ++i) Y(i, j) = X(R(i), K(j));
  }
}

template <typename Vec>
std::enable_if_t<std::is_class<Vec>::value> slice(const Eigen::PlainObjectBase<Vec>& X,
                                                  const Eigen::VectorXi& R,
                                                  Eigen::PlainObjectBase<Vec>& Y) {
  Y.resize(R.size());
  for (Eigen::Index i = 0; i < R.size(); ++i) Y(i) = X(R(i));
}

template <typename T>
void slice(const Eigen::SparseMatrix<T>& X, const Eigen::VectorXi& R, const Eigen::VectorXi& K,
           Eigen::SparseMatrix<T>& Y) {
  const Eigen::Index ym = R.size();
  const Eigen::Index yn = K.size();
  // An empty R with four entries in K gives a 0 by 4 matrix with nothing stored.
  if (ym == 0 || yn == 0) {
    Y.resize(ym, yn);
    Y.setZero();
    return;
  }
  // Where each old row and column goes (several places when an index repeats).
  std::vector<std::vector<Eigen::Index>> rowTo(X.rows()), colTo(X.cols());
  // R = (2, 0, 2) gives rowTo[2] = {0, 2} and rowTo[0] = {1}; rows left out keep an empty list.
  // R(i) indexes rowTo directly, so it must be a valid row of X.
  for (Eigen::Index i = 0; i < ym; ++i) rowTo[R(i)].push_back(i);
  for (Eigen::Index j = 0; j < yn; ++j) colTo[K(j)].push_back(j);

  Eigen::SparseMatrix<T, Eigen::RowMajor> dyn(ym, yn);
  std::vector<Eigen::Triplet<T>> entries;
  // X is stored by column, so the outer index c is a column and it.row() gives the row.
  for (Eigen::Index c = 0; c < X.outerSize(); ++c) {
    if (colTo[c].empty()) continue;
    for (typename Eigen::SparseMatrix<T>::InnerIterator it(X, c); it; ++it) {
      // A row picked twice and a column picked three times turn one stored entry into six
      // triplets.
      for (Eigen::Index i : rowTo[it.row()]) {
        for (Eigen::Index j : colTo[c]) entries.emplace_back(i, j, it.value());
      }
    }
  }
  // setFromTriplets accepts any order and sums repeated positions, but i fixes the source row and
  // j the source column, so distinct entries of X never meet.
  dyn.setFromTriplets(entries.begin(), entries.end());
  Y = Eigen::SparseMatrix<T>(dyn);
}

template void slice<Eigen::MatrixXd>(const Eigen::PlainObjectBase<Eigen::MatrixXd>&,
                                     const Eigen::VectorXi&, const Eigen::VectorXi&,
                                     Eigen::PlainObjectBase<Eigen::MatrixXd>&);
template void slice<Eigen::MatrixXf>(const Eigen::PlainObjectBase<Eigen::MatrixXf>&,
                                     const Eigen::VectorXi&, const Eigen::VectorXi&,
                                     Eigen::PlainObjectBase<Eigen::MatrixXf>&);
template void slice<Eigen::VectorXi>(const Eigen::PlainObjectBase<Eigen::VectorXi>&,
                                     const Eigen::VectorXi&,
                                     Eigen::PlainObjectBase<Eigen::VectorXi>&);
template void slice<Eigen::VectorXf>(const Eigen::PlainObjectBase<Eigen::VectorXf>&,
                                     const Eigen::VectorXi&,
                                     Eigen::PlainObjectBase<Eigen::VectorXf>&);
template void slice<Eigen::VectorXd>(const Eigen::PlainObjectBase<Eigen::VectorXd>&,
                                     const Eigen::VectorXi&,
                                     Eigen::PlainObjectBase<Eigen::VectorXd>&);
template void slice<double>(const Eigen::SparseMatrix<double>&, const Eigen::VectorXi&,
                            const Eigen::VectorXi&, Eigen::SparseMatrix<double>&);

}  // namespace vorl
