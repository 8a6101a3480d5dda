// Writing triangle meshes as Wavefront OBJ text.
#pragma once

#include <Eigen/Core>
#include <string>

#include "vorl/OutputFile.h"

namespace vorl {

// Writes one "v x y z" line per row of V and one "f i j k ..." line per row
// of F, indices 1-based, every column of F written (quads stay quads).
// Coordinates carry 17 significant digits so that reading the file back gives
// the same doubles; a V of fewer than three columns is padded with zeros.
// Returns false, with a message on standard error, when the file cannot be
// opened or any write or the close fails; the target then holds what it held
// before (see OutputFile).
bool writeOBJ(std::string path, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F);
// The same written and closed into out but not committed, for a file that is
// one of several outputs put in place together (commit_all).
bool writeOBJ(OutputFile& out, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F);

// Full form: positions V, normals CN ("vn"), texture coordinates TC ("vt",
// written as u and 1 - v) and faces with their texture (FTC) and normal (FN)
// indices. CN or TC without rows leave their lines and indices out; when they
// have rows, FN or FTC must have F's shape, otherwise nothing is written and
// the result is false. Messages of this form go to standard output.
bool writeOBJ(
    std::string path, const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& V,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& F,
    const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& CN,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& FN,
    const Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>& TC,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& FTC);

}  // namespace vorl
