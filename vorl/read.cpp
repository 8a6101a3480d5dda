/*
 * Chooses a mesh reader by file extension and returns that reader's result. The matrix form
 * compares the extension as written, while the list form lowercases it first, so "a.Obj" is
 * refused by one and read by the other.
 */
#include "vorl/read.h"

#include <cctype>
#include <cstdio>

#include "vorl/message.h"
#include "vorl/pathinfo.h"
#include "vorl/readOBJ.h"
#include "vorl/readOFF.h"

namespace vorl {

bool read(std::string path, Eigen::PlainObjectBase<Eigen::MatrixXd>& V, Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  if (ext == ".obj" || ext == ".OBJ") return readOBJ(path, V, F);
  if (ext == ".off" || ext == ".OFF") return readOFF(path, V, F);
  message(stderr, "read() does not recognize extension: %s\n", ext.c_str());
  return false;
}

template <typename Scalar, typename Index>
bool read(std::string path, std::vector<std::vector<Scalar>>& V, std::vector<std::vector<Index>>& F) {
  std::string dir, base, ext, name;
  pathinfo(path, dir, base, ext, name);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "obj") {
    // The list reader needs somewhere to put texture and normal data; these lists are dropped on
    // return.
    std::vector<std::vector<Scalar>> TC, N;
    std::vector<std::vector<Index>> FTC, FN;
    return readOBJ(path, V, TC, N, F, FTC, FN);
  }
  if (ext == "off") {
    std::vector<std::vector<Scalar>> N;
    return readOFF(path, V, F, N);
  }
  message(stderr, "Error: %s: %s is not a recognized mesh file format.\n", __func__, path.c_str());
  return false;
}

template bool read<double, int>(std::string, std::vector<std::vector<double>>&, std::vector<std::vector<int>>&);

}  // namespace vorl
