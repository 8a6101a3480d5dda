/*
 * Meshes are turned into OBJ text by two separate writers: a plain one for positions and faces,
 * and a full one that adds normals and texture coordinates. Both do their printing in a callback
 * given to write_output, carry a success flag through each print, and stop at the first row that
 * fails. The forms taking a path commit only after that flag and the close have succeeded; the
 * form taking an OutputFile leaves the commit to its caller.
 */
#include "vorl/writeOBJ.h"

#include <cstdio>

#include "vorl/message.h"

namespace vorl {

bool writeOBJ(OutputFile& out, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  const OutputFile::Messages messages = {stderr, "IOError: writeOBJ() could not open %s\n",
                                         "IOError: writeOBJ() could not write %s\n"};
  return write_output(out, messages, [&](std::FILE* f) {
    // 17 significant digits: every double reads back as itself.
    const Eigen::Index vc = V.cols() < 3 ? V.cols() : 3;
    bool ok = true;
    for (Eigen::Index i = 0; i < V.rows() && ok; ++i) {
      ok = std::fputc('v', f) != EOF;
      // The vc test comes before V is read, so a missing column is never touched: a two-column row
      // 1.5 2 gives "v 1.5 2 0". Columns past the third are not written.
      for (Eigen::Index c = 0; c < 3 && ok; ++c)
        ok = (c < vc ? std::fprintf(f, " %.17g", V(i, c)) : std::fprintf(f, " 0")) >= 0;
      ok = ok && std::fputc('\n', f) != EOF;
    }
    for (Eigen::Index j = 0; j < F.rows() && ok; ++j) {
      ok = std::fputc('f', f) != EOF;
      // Stored indices count from 0 and OBJ counts from 1, so the row 0 1 2 becomes "f 1 2 3".
      for (Eigen::Index c = 0; c < F.cols() && ok; ++c) ok = std::fprintf(f, " %d", F(j, c) + 1) >= 0;
      ok = ok && std::fputc('\n', f) != EOF;
    }
    return ok;
  });
}

bool writeOBJ(std::string path, const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
              const Eigen::PlainObjectBase<Eigen::MatrixXi>& F) {
  OutputFile out(path);
  // The && skips the commit after a failed write, which is what leaves the target as it was.
  return writeOBJ(out, V, F) && out.commit();
}

bool writeOBJ(
    std::string path, const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& V,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& F,
    const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>& CN,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& FN,
    const Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>& TC,
    const Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>& FTC) {
  const bool has_tc = TC.rows() > 0;
  const bool has_cn = CN.rows() > 0;
  // The index matrices are read at every corner of F: refuse a shape that
  // would send those reads outside them.
  if ((has_tc && (FTC.rows() != F.rows() || FTC.cols() != F.cols())) ||
      (has_cn && (FN.rows() != F.rows() || FN.cols() != F.cols()))) {
    message(stdout,
            "Error: writeOBJ() face texture or normal indices do not match the faces of %s\n",
            path.c_str());
    // No OutputFile has been made yet, so a refused mesh never reaches the target.
    return false;
  }
  OutputFile out(path);
  const OutputFile::Messages messages = {stdout, "IOError: %s could not be opened for writing...",
                                         "IOError: %s could not be written...\n"};
  return write_output(out, messages, [&](std::FILE* f) {
    bool ok = true;
    // Once a print fails, ok stays false whatever later prints return. The corner loop below does
    // not test ok, so it relies on this to keep an early failure from being hidden by a later
    // success.
    auto put = [&](int r) { ok = ok && r >= 0; };
    for (Eigen::Index i = 0; i < V.rows() && ok; ++i)
      put(std::fprintf(f, "v %0.17g %0.17g %0.17g\n", V(i, 0), V(i, 1), V(i, 2)));
    if (has_cn) {
      for (Eigen::Index i = 0; i < CN.rows() && ok; ++i)
        put(std::fprintf(f, "vn %0.17g %0.17g %0.17g\n", CN(i, 0), CN(i, 1), CN(i, 2)));
      put(std::fprintf(f, "\n"));
    }
    if (has_tc) {
      // The second coordinate is flipped: a stored pair 0.25 0.75 is written as "vt 0.25 0.25",
      // and 0 0 as "vt 0 1".
      for (Eigen::Index i = 0; i < TC.rows() && ok; ++i)
        put(std::fprintf(f, "vt %0.17g %0.17g\n", TC(i, 0), 1 - TC(i, 1)));
      put(std::fprintf(f, "\n"));
    }
    for (Eigen::Index i = 0; i < F.rows() && ok; ++i) {
      put(std::fprintf(f, "f"));
      for (Eigen::Index j = 0; j < F.cols(); ++j) {
        put(std::fprintf(f, " %u", F(i, j) + 1));
        // For vertex 4, texture 2 and normal 6 a corner reads "5/3/7" with both, "5/3" with
        // texture only, "5//7" with normals only and "5" with neither. The double slash marks the
        // empty texture place, without which the normal would be read as a texture index.
        if (has_tc) {
          put(std::fprintf(f, "/%u", FTC(i, j) + 1));
          if (has_cn) put(std::fprintf(f, "/%u", FN(i, j) + 1));
        } else if (has_cn) {
          put(std::fprintf(f, "//%u", FN(i, j) + 1));
        }
      }
      put(std::fprintf(f, "\n"));
    }
    return ok;
  }) && out.commit();
}

}  // namespace vorl
