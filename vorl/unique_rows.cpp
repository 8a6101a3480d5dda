#include "vorl/unique_rows.h"

#include <algorithm>
#include <vector>

#include "vorl/sort.h"

namespace vorl {

namespace {

// SortableRow's equality: a NaN entry equals nothing, so its row stays apart.
template <typename Scalar>
bool row_equal(const Scalar* a, const Scalar* b, Eigen::Index d) {
  for (Eigen::Index i = 0; i < d; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

// The same steps as vorl::unique over SortableRow: the same comparison sort
// of positions under the same order, so the same permutation, ties
// included; only the rows are not copied into vectors of their own.
template <typename DerivedA, typename DerivedIA, typename DerivedIU>
void unique_rows(const Eigen::PlainObjectBase<DerivedA>& A, Eigen::PlainObjectBase<DerivedA>& U,
                 Eigen::PlainObjectBase<DerivedIA>& IA, Eigen::PlainObjectBase<DerivedIU>& IU) {
  using Scalar = typename DerivedA::Scalar;
  const size_t n = size_t(A.rows());
  const Eigen::Index d = A.cols();
  // All of A is copied before U is written, so that U may be A.
  std::vector<Scalar> rows(n * size_t(d));
  for (size_t i = 0; i < n; ++i)
    for (Eigen::Index j = 0; j < d; ++j) rows[i * d + j] = A(Eigen::Index(i), j);
  const Scalar* data = rows.data();
  auto row = [&](size_t i) { return data + i * d; };

  std::vector<size_t> M(n);
  for (size_t i = 0; i < n; ++i) M[i] = i;
  std::sort(M.begin(), M.end(),
            [&](const size_t a, const size_t b) { return sort_compare(row(a), row(b), d) < 0; });

  // First sorted position of every run of equal rows; a row equal to
  // nothing (NaN) is a run of its own.
  std::vector<size_t> starts;
  for (size_t k = 0; k < n; ++k)
    if (starts.empty() || !row_equal(row(M[k]), row(M[starts.back()]), d)) starts.push_back(k);
  const size_t runs = starts.size();

  IU.resize(Eigen::Index(n), 1);
  for (size_t k = 0, c = 0; k < n; ++k) {
    if (c + 1 < runs && k == starts[c + 1]) ++c;
    IU(Eigen::Index(M[k])) = int(c);
  }
  IA.resize(Eigen::Index(runs), 1);
  U.resize(Eigen::Index(runs), d);
  for (size_t i = 0; i < runs; ++i) {
    IA(Eigen::Index(i)) = int(M[starts[i]]);
    const Scalar* r = row(M[starts[i]]);
    for (Eigen::Index j = 0; j < d; ++j) U(Eigen::Index(i), j) = r[j];
  }
}

template void unique_rows<Eigen::MatrixXi, Eigen::VectorXi, Eigen::VectorXi>(
    const Eigen::PlainObjectBase<Eigen::MatrixXi>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&,
    Eigen::PlainObjectBase<Eigen::VectorXi>&, Eigen::PlainObjectBase<Eigen::VectorXi>&);
template void unique_rows<Eigen::MatrixXd, Eigen::MatrixXi, Eigen::MatrixXi>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, Eigen::PlainObjectBase<Eigen::MatrixXd>&,
    Eigen::PlainObjectBase<Eigen::MatrixXi>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);

}  // namespace vorl
