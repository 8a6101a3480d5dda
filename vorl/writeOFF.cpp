/*
 * Meshes are written as OFF text by one template that serves both the signed column-major and the
 * unsigned row-major matrices. The public overloads only forward to it: those with a path go
 * through a wrapper that owns the OutputFile and commits it, while the one given an OutputFile
 * stops short of the commit.
 */
#include "vorl/writeOFF.h"

#include <cstdio>
#include <type_traits>

namespace vorl {
namespace {

template <typename DerivedV, typename DerivedF>
bool write_off(OutputFile& out, const DerivedV& V, const DerivedF& F) {
  const OutputFile::Messages messages = {stderr, "writeOFF(): could not open file %s",
                                         "writeOFF(): could not write file %s\n"};
  return write_output(out, messages, [&](std::FILE* f) {
    bool ok = std::fprintf(f, "OFF\n%d %d 0\n", static_cast<int>(V.rows()),
                           static_cast<int>(F.rows())) >= 0;
    const Eigen::Index vc = V.cols() < 3 ? V.cols() : 3;
    for (Eigen::Index i = 0; i < V.rows() && ok; ++i) {
      // Starting from zeros does the padding: a two-column row 1 2 fills p[0] and p[1] and prints
      // "1 2 0".
      double p[3] = {0.0, 0.0, 0.0};
      for (Eigen::Index c = 0; c < vc; ++c) p[c] = V(i, c);
      ok = std::fprintf(f, "%0.17g %0.17g %0.17g\n", p[0], p[1], p[2]) >= 0;
    }
    // Every face keeps its own corner count; a polygon is not cut to a triangle.
    for (Eigen::Index i = 0; i < F.rows() && ok; ++i) {
      // Indices stay 0-based here, unlike in writeOBJ: the quad 0 1 2 3 becomes "4 0 1 2 3".
      ok = std::fprintf(f, "%d", static_cast<int>(F.cols())) >= 0;
      for (Eigen::Index j = 0; j < F.cols() && ok; ++j) {
        // The printf conversion must match the argument's type, so it is picked at compile time
        // from the scalar of F.
        if constexpr (std::is_same_v<typename DerivedF::Scalar, unsigned int>)
          ok = std::fprintf(f, " %u", F(i, j)) >= 0;
        else
          ok = std::fprintf(f, " %d", F(i, j)) >= 0;
      }
      ok = ok && std::fputc('\n', f) != EOF;
    }
    return ok;
  });
}

template <typename DerivedV, typename DerivedF>
bool write_off(const std::string& path, const DerivedV& V, const DerivedF& F) {
  OutputFile out(path);
  // The commit runs only when the write succeeded.
  return write_off(out, V, F) && out.commit();
}

}  // namespace

bool writeOFF(std::string path, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  return write_off(path, V, F);
}

bool writeOFF(OutputFile& out, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  return write_off(out, V, F);
}

bool writeOFF(
    std::string path, const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& V,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& F) {
  return write_off(path, V, F);
}

}  // namespace vorl
