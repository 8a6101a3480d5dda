// Reader of OFF meshes and of the NOFF variant (a normal after every
// vertex). Unlike the library's other readers it prints its own messages on
// standard output.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Core>

namespace vorl {

// List reader (instantiated for Scalar = double, Index = int). After the
// "OFF" or "NOFF" header word, comment lines and the counts line, fills
//   V one row (x, y, z) per vertex record,
//   F one row of k 0-based indices per face record (as written, unchecked),
//   N one row (nx, ny, nz) per vertex for NOFF, empty for OFF.
// A comment ("#" to the line end) may stand between any two numbers of the
// records. One leading UTF-8 byte-order mark is skipped. Counts that the
// file is too short to hold fail the read before anything is allocated, and
// no more rows are reserved than the rest of the file could fill; a count,
// valence or index past 32 bits fails it too. False when the file cannot be
// opened (outputs untouched) or is malformed; after a failure inside the
// records V, F and N hold the rows read, then an empty row for the record
// that failed.
template <typename Scalar, typename Index>
bool readOFF(std::string path, std::vector<std::vector<Scalar>>& V, std::vector<std::vector<Index>>& F,
             std::vector<std::vector<Scalar>>& N);

// V is #V by 3, F is #F by k for faces of one valence k (no triangle
// check), each index checked to lie in 0 to #V - 1. False with V and F
// untouched when reading fails or an index is out of range; false with V
// set and F untouched when the faces' valences differ (that message goes
// to standard error). NOFF normals are dropped.
bool readOFF(std::string path, Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
             Eigen::PlainObjectBase<Eigen::MatrixXi>& F);

// The same into row-major targets.
bool readOFF(std::string path, Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>& V,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& F);

}  // namespace vorl
