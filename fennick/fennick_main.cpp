// fennick MESH [EPS]: collapses the small triangles of an OBJ or OFF mesh and
// writes MESH's directory/name + "-collapse.obj" (or ".off") beside it.
#include <Eigen/Core>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "fennick/fennick.h"
#include "vorl/guarded_main.h"
#include "vorl/message.h"
#include "vorl/pathinfo.h"
#include "vorl/read.h"
#include "vorl/same_file.h"
#include "vorl/writeOBJ.h"
#include "vorl/writeOFF.h"

namespace {

// Returns the exit code: 1 for a wrong argument count or any refused step, 0 once the mesh is
// written. Every check comes before the write, so a refused run leaves no output.
int run(int argc, char* argv[]) {
  if (argc != 2 && argc != 3) {
    std::cerr << "Usage:\n"
              << "  fennick [path to mesh]\n"
              << "or \n"
              << "  fennick [path to mesh] [eps]\n";
    return 1;
  }
  const std::string mesh = argv[1];
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  const bool read = vorl::read(mesh, V, F);
  vorl::end_message_lines();
  if (!read) {
    std::cout << "\033[1m\033[31m"
              << "Reading " << mesh << " failed."
              << "\033[m" << std::endl;
    return 1;
  }
  std::cout << "\033[32m"
            << "Read " << mesh << " successfully."
            << "\033[m" << std::endl;

  std::string dir, base, ext, name;
  vorl::pathinfo(mesh, dir, base, ext, name);
  const std::string prefix = dir + "/" + name;
  // Lower-cased so that the comparisons with "obj" below also accept "OBJ"; name keeps its case.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  // The single-precision value nearest to 1e-7, widened.
  double eps = static_cast<double>(1e-7f);
  if (argc == 3) {
    // sscanf stops after the leading number, so "1e-3x" passes as 1e-3. Zero, negative and NaN
    // values pass too and collapse nothing.
    if (std::sscanf(argv[2], "%lf", &eps) != 1) {
      std::cout << "\033[1m\033[31m"
                << "Parsing " << argv[2] << " failed."
                << "\033[m" << std::endl;
      return 1;
    }
    // eps is relative to the mesh size: with a diagonal of 10, 1e-7 puts the doubled-area limit at
    // 2 * 1e-7 * 100 = 2e-5.
    std::cout << "eps: " << eps << std::endl;
  } else {
    std::cout << "Default eps: " << eps << std::endl;
  }

  // Any extension but obj gets the OFF suffix; the choice of writer below repeats this test and
  // must agree with it.
  const std::string out = prefix + (ext == "obj" ? "-collapse.obj" : "-collapse.off");
  if (vorl::same_file(out, mesh)) {
    std::cout << "\033[1m\033[31m"
              << "Not writing mesh to " << out << ": it is an input file."
              << "\033[m" << std::endl;
    return 1;
  }

  if (!fennick_diagonal_is_finite(V)) {
    std::cout << "\033[1m\033[31m"
              << "Not collapsing " << mesh
              << ": the bounding-box diagonal of its vertices, or its square, is not finite."
              << "\033[m" << std::endl;
    return 1;
  }

  Eigen::MatrixXi FF;
  // Only faces change, so FF still indexes V, and vertices that no face uses any more are written
  // out as well.
  fennick(V, F, eps, FF);
  F = FF;

  std::cout << "writing mesh to " << out << std::endl;
  const bool written = ext == "obj" ? vorl::writeOBJ(out, V, F) : vorl::writeOFF(out, V, F);
  vorl::end_message_lines();
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  return vorl::guarded_main("fennick", [&] { return run(argc, argv); });
}
