#include "vorl/unique_rows.h"

#include <vector>

#include "vorl/SortableRow.h"
#include "vorl/unique.h"

namespace vorl {

template <typename DerivedA, typename DerivedIA, typename DerivedIU>
void unique_rows(const Eigen::PlainObjectBase<DerivedA>& A, Eigen::PlainObjectBase<DerivedA>& U,
                 Eigen::PlainObjectBase<DerivedIA>& IA, Eigen::PlainObjectBase<DerivedIU>& IU) {
  using Row = Eigen::Matrix<typename DerivedA::Scalar, Eigen::Dynamic, 1>;
  std::vector<SortableRow<Row>> rows(A.rows());
  for (Eigen::Index i = 0; i < A.rows(); ++i) rows[i].data = A.row(i).transpose();

  std::vector<SortableRow<Row>> distinct;
  std::vector<size_t> ia, iu;
  unique(rows, distinct, ia, iu);

  const Eigen::Index d = static_cast<Eigen::Index>(distinct.size());
  U.resize(d, A.cols());
  for (Eigen::Index i = 0; i < d; ++i) U.row(i) = distinct[i].data.transpose();
  IA.resize(d, 1);
  for (Eigen::Index i = 0; i < d; ++i) IA(i) = static_cast<int>(ia[i]);
  IU.resize(A.rows(), 1);
  for (Eigen::Index p = 0; p < A.rows(); ++p) IU(p) = static_cast<int>(iu[p]);
}

template void unique_rows<Eigen::MatrixXi, Eigen::VectorXi, Eigen::VectorXi>(
    const Eigen::PlainObjectBase<Eigen::MatrixXi>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&,
    Eigen::PlainObjectBase<Eigen::VectorXi>&, Eigen::PlainObjectBase<Eigen::VectorXi>&);
template void unique_rows<Eigen::MatrixXd, Eigen::MatrixXi, Eigen::MatrixXi>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, Eigen::PlainObjectBase<Eigen::MatrixXd>&,
    Eigen::PlainObjectBase<Eigen::MatrixXi>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);

}  // namespace vorl
