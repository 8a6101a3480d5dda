// Writing meshes as OFF text.
#pragma once

#include <Eigen/Core>
#include <string>

#include "vorl/OutputFile.h"

namespace vorl {

// Writes the header "OFF", the counts line "#V #F 0", one "x y z" line per
// vertex with 17 significant digits (so the same doubles read back), and one
// "k i0 ... ik-1" line per face with its real corner count, 0-based. A V of
// fewer than three columns is padded with zeros. Returns false, with a message
// on standard error, when the file cannot be opened or any write or the close
// fails; the target then holds what it held before (see OutputFile).
bool writeOFF(std::string path, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F);
// The same written and closed into out but not committed, for a file that is
// one of several outputs put in place together (commit_all).
bool writeOFF(OutputFile& out, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F);

// The same for row-major positions and unsigned indices.
bool writeOFF(
    std::string path, const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& V,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& F);

}  // namespace vorl
