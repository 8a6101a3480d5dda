// Reading a mesh file with the reader its extension names.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Core>

namespace vorl {

// The extension is the whole path's tail from its last "." on: ".obj" and
// ".OBJ" use the OBJ matrix reader, ".off" and ".OFF" the OFF matrix reader,
// and their result is returned. Any other extension (case and directory
// part matter: "mesh.Obj" and "dir.d/mesh" are refused) prints a message on
// standard error and returns false with V and F untouched.
bool read(std::string path, Eigen::PlainObjectBase<Eigen::MatrixXd>& V, Eigen::PlainObjectBase<Eigen::MatrixXi>& F);

// List form (instantiated for Scalar = double, Index = int): the base
// name's extension in any case, "obj" or "off", picks the list reader;
// only vertices and faces are kept.
template <typename Scalar, typename Index>
bool read(std::string path, std::vector<std::vector<Scalar>>& V, std::vector<std::vector<Index>>& F);

}  // namespace vorl
