#include "vorl/unique.h"

#include <Eigen/Core>
#include <utility>

#include "vorl/SortableRow.h"
#include "vorl/sort.h"

namespace vorl {

template <typename T>
void unique(const std::vector<T>& A, std::vector<T>& U, std::vector<size_t>& IA,
            std::vector<size_t>& IU) {
  std::vector<T> S;
  std::vector<size_t> M;
  sort(A, true, S, M);
  const size_t n = S.size();

  // First sorted position of every run of equal values.
  std::vector<size_t> starts;
  for (size_t k = 0; k < n; ++k) {
    if (starts.empty() || !(S[k] == S[starts.back()])) starts.push_back(k);
  }
  const size_t d = starts.size();

  // Each position takes the number of the run it lies in. Counting by run
  // membership rather than by comparing again keeps values that equal
  // nothing, not even themselves (NaN rows), within U.
  IU.resize(n);
  size_t c = 0;
  for (size_t k = 0; k < n; ++k) {
    if (c + 1 < d && k == starts[c + 1]) ++c;
    IU[M[k]] = c;
  }

  // Taken from the sorted copy, not from A, so that U may be A.
  IA.resize(d);
  U.resize(d);
  for (size_t i = 0; i < d; ++i) {
    IA[i] = M[starts[i]];
    U[i] = std::move(S[starts[i]]);
  }
}

template void unique<int>(const std::vector<int>&, std::vector<int>&, std::vector<size_t>&,
                          std::vector<size_t>&);
template void unique<SortableRow<Eigen::VectorXi>>(const std::vector<SortableRow<Eigen::VectorXi>>&,
                                                   std::vector<SortableRow<Eigen::VectorXi>>&,
                                                   std::vector<size_t>&, std::vector<size_t>&);
template void unique<SortableRow<Eigen::VectorXd>>(const std::vector<SortableRow<Eigen::VectorXd>>&,
                                                   std::vector<SortableRow<Eigen::VectorXd>>&,
                                                   std::vector<size_t>&, std::vector<size_t>&);

}  // namespace vorl
