// Reader of NODE point files.
#pragma once

#include <Eigen/Core>
#include <string>

namespace vorl {

// Reads the points of a NODE file: a header "n d attributes markers" (the
// first line that is neither empty nor a "#" comment), then one line per
// point: its index, d coordinates and the boundary markers, which are checked
// and dropped. On success V is n x d (coordinates in file order) and I is
// n x 1 (each line's index as written) and the result is true. Lines past the
// n-th point are not read. One leading UTF-8 byte-order mark is skipped.
//
// Failures print a "readNODE" message on standard error and return false: V
// and I are untouched when the file cannot be opened, otherwise they are not
// to be used. A header number or a point index that does not fit an int
// fails (the header with the header message), as does a file with fewer than
// n points; memory grows with what the file holds, never with what its
// header announces.
// Instantiated for Eigen::MatrixXd, Eigen::MatrixXi.
template <typename DerivedV, typename DerivedI>
bool readNODE(const std::string node_file_name, Eigen::PlainObjectBase<DerivedV>& V,
              Eigen::PlainObjectBase<DerivedI>& I);

}  // namespace vorl
