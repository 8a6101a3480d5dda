// Reader of Wavefront OBJ meshes: vertex positions ("v"), texture
// coordinates ("vt"), normals ("vn") and polygon faces ("f") with their
// position/texture/normal index triples. Messages go to standard error.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Core>

namespace vorl {

// List reader (instantiated for Scalar = double, Index = int). Fills
//   V  one row of 3 or 4 coordinates per "v" line,
//   TC one row of 2 or 3 values per "vt" line,
//   N  one row of 3 values per "vn" line,
//   F, FTC, FN  one row per accepted "f" line: its position, texture and
//      normal indices, made 0-based (FTC / FN rows are empty when the face
//      has none).
// Indices are stored as written minus one, not compared with any count; a
// number whose 0-based form does not fit an Index makes the face malformed.
// One leading UTF-8 byte-order mark is skipped.
// False when the file cannot be opened (outputs untouched), cannot be read
// (a directory, say) or a line is malformed (the lists then hold what the
// earlier lines gave).
template <typename Scalar, typename Index>
bool readOBJ(std::string path, std::vector<std::vector<Scalar>>& V,
             std::vector<std::vector<Scalar>>& TC, std::vector<std::vector<Scalar>>& N,
             std::vector<std::vector<Index>>& F, std::vector<std::vector<Index>>& FTC,
             std::vector<std::vector<Index>>& FN);

// Triangle meshes: V is #V by 3 (by 4 when every "v" line has four values),
// F is #F by 3 with 0-based indices, each checked to name an existing
// vertex. False with V and F untouched when reading fails or a face refers
// to a vertex the file does not have; false after conversion when the rows
// differ in length or the faces are not triangles.
bool readOBJ(std::string path, Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
             Eigen::PlainObjectBase<Eigen::MatrixXi>& F);

// Row-major form: V and CN #V by 3 and #N by 3, TC #TC by 2, F, FN and FTC
// one row per face. CN, FN, TC and FTC are only written when their lists
// are not empty. Face, texture and normal indices are each checked against
// the number of "v", "vt" and "vn" lines before anything is stored.
bool readOBJ(std::string path, Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>& V,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& F,
             Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>& CN,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& FN,
             Eigen::PlainObjectBase<Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>>& TC,
             Eigen::PlainObjectBase<Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>& FTC);

}  // namespace vorl
