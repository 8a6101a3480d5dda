// Distinct values of a list.
#pragma once

#include <cstddef>
#include <vector>

namespace vorl {

// U: the distinct values of A, ascending. IA: for each U[i], the position in
// A it was copied from (the first of its equals in the ascending
// permutation of vorl::sort). IU: for each position p of A, the index in U of
// A[p]. So A[IA[i]] == U[i] and U[IU[p]] == A[p].
// Values are distinct unless ==, so a double row holding NaN stays a value
// of its own; every index in IA and IU is within its list all the same.
// U may be A itself. T = int, SortableRow<Eigen::VectorXi>,
// SortableRow<Eigen::VectorXd>.
template <typename T>
void unique(const std::vector<T>& A, std::vector<T>& U, std::vector<size_t>& IA,
            std::vector<size_t>& IU);

}  // namespace vorl
