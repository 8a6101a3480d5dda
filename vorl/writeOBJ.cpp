/*
 * Writes meshes as OBJ text, either positions and faces through a C++ stream, or with optional
 * normals and texture coordinates through C stdio. Both forms write to the path that OutputFile
 * supplies and commit only once all writes and the close have succeeded.
 */
#include "vorl/writeOBJ.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "vorl/OutputFile.h"
#include "vorl/message.h"

namespace vorl {

bool writeOBJ(std::string path, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  OutputFile out(path);
  std::ofstream s;
  if (out.open()) s.open(out.path(), std::ios::out | std::ios::trunc);
  if (!s.is_open()) {
    message(stderr, "IOError: writeOBJ() could not open %s\n", path.c_str());
    return false;
  }
  // 17 significant digits: every double reads back as itself.
  s.precision(17);
  // Columns of V beyond the third are not written.
  const Eigen::Index vc = V.cols() < 3 ? V.cols() : 3;
  for (Eigen::Index i = 0; i < V.rows() && s; ++i) {
    s << "v";
    for (Eigen::Index c = 0; c < 3; ++c) {
      s << " ";
      if (c < vc)
        s << V(i, c);
      else
        s << 0;
    }
    // endl flushes every line, so a failing write shows in s and ends the loop at its next test.
    s << std::endl;
  }
  for (Eigen::Index j = 0; j < F.rows() && s; ++j) {
    s << "f";
    for (Eigen::Index c = 0; c < F.cols(); ++c) s << " " << F(j, c) + 1;
    s << std::endl;
  }
  // The state is taken before closing; close() then flushes what is left and sets failbit if that
  // fails, hence the second test below.
  const bool written = static_cast<bool>(s);
  s.close();
  // The order matters: commit() is reached only if the writes and the close succeeded.
  if (!written || s.fail() || !out.commit()) {
    message(stderr, "IOError: writeOBJ() could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool writeOBJ(
    std::string path, const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& V,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& F,
    const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& CN,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& FN,
    const Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>& TC,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& FTC) {
  // The row counts alone switch the optional parts on, for both the data lines and the corner
  // indices.
  const bool has_tc = TC.rows() > 0;
  const bool has_cn = CN.rows() > 0;
  // The index matrices are read at every corner of F: refuse a shape that
  // would send those reads outside them.
  if ((has_tc && (FTC.rows() != F.rows() || FTC.cols() != F.cols())) ||
      (has_cn && (FN.rows() != F.rows() || FN.cols() != F.cols()))) {
    message(stdout,
            "Error: writeOBJ() face texture or normal indices do not match the faces of %s\n",
            path.c_str());
    return false;
  }
  OutputFile out(path);
  FILE* f = out.open() ? std::fopen(out.path().c_str(), "w") : nullptr;
  if (f == nullptr) {
    message(stdout, "IOError: %s could not be opened for writing...", path.c_str());
    return false;
  }
  bool ok = true;
  // Once ok is false it stays false. The fprintf passed as the argument has already run by then,
  // so it is the loop conditions that stop further output.
  auto put = [&](int r) { ok = ok && r >= 0; };
  for (Eigen::Index i = 0; i < V.rows() && ok; ++i)
    put(std::fprintf(f, "v %0.17g %0.17g %0.17g\n", V(i, 0), V(i, 1), V(i, 2)));
  if (has_cn) {
    for (Eigen::Index i = 0; i < CN.rows() && ok; ++i)
      put(std::fprintf(f, "vn %0.17g %0.17g %0.17g\n", CN(i, 0), CN(i, 1), CN(i, 2)));
    put(std::fprintf(f, "\n"));
  }
  if (has_tc) {
    for (Eigen::Index i = 0; i < TC.rows() && ok; ++i)
      put(std::fprintf(f, "vt %0.17g %0.17g\n", TC(i, 0), 1 - TC(i, 1)));
    put(std::fprintf(f, "\n"));
  }
  for (Eigen::Index i = 0; i < F.rows() && ok; ++i) {
    put(std::fprintf(f, "f"));
    for (Eigen::Index j = 0; j < F.cols(); ++j) {
      put(std::fprintf(f, " %u", F(i, j) + 1));
      // With vertex 4, texture 7 and normal 2 a corner reads "5/8/3"; without normals "5/8",
      // without textures "5//3", and with neither just "5". The double slash keeps the texture
      // place empty, so the normal is not taken for a texture index.
      if (has_tc) {
        put(std::fprintf(f, "/%u", FTC(i, j) + 1));
        if (has_cn) put(std::fprintf(f, "/%u", FN(i, j) + 1));
      } else if (has_cn) {
        put(std::fprintf(f, "//%u", FN(i, j) + 1));
      }
    }
    put(std::fprintf(f, "\n"));
  }
  ok = ok && !std::ferror(f);
  // The file is closed even when a write failed, and a failed close counts as a failed write.
  ok = (std::fclose(f) == 0) && ok;
  ok = ok && out.commit();
  if (!ok) {
    message(stdout, "IOError: %s could not be written...\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace vorl
