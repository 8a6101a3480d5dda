// gyvel: winding numbers of the points of a NODE file against a triangle
// mesh (OBJ or OFF), written as a DMAT file beside the points; given the
// mesh alone, the timing mode.
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <Eigen/Core>
#include <iostream>
#include <string>

#include "gyvel/timing.h"
#include "vorl/guarded_main.h"
#include "vorl/message.h"
#include "vorl/pathinfo.h"
#include "vorl/read.h"
#include "vorl/readNODE.h"
#include "vorl/same_file.h"
#include "vorl/writeDMAT.h"
#include "winding/AABB.h"

namespace {

const char* const green = "\033[32m";
const char* const bold_red = "\033[1m\033[31m";
const char* const plain = "\033[m";

void usage() {
  std::cerr << "Usage:" << std::endl;
  std::cerr << "  gyvel [path to .off/.obj mesh] [path to .node points]" << std::endl;
  std::cerr << "or (for timing)" << std::endl;
  std::cerr << "  gyvel [path to .off/.obj mesh]" << std::endl;
}

// Both follow a reader, whose last message may have left its line open.
void read_ok(const std::string& path) {
  vorl::end_message_lines();
  std::cerr << green << "Read " << path << " successfully." << plain << std::endl;
}

int read_failed(const std::string& path) {
  vorl::end_message_lines();
  std::cerr << bold_red << "Reading " << path << " failed." << plain << std::endl;
  return 1;
}

// glibc gives each thread that allocates a malloc arena of its own, and
// each arena reserves 64 MiB of address space at once. Under an
// address-space limit (ulimit -v) a team's arenas would take most of it
// and leave no room for the mesh, so there the threads share the main one.
void share_arenas_under_a_limit() {
#ifdef M_ARENA_MAX
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
#endif
}

int run(int argc, char* argv[]) {
  typedef BoundingTree<Eigen::Vector3d> Tree;
  if (argc < 2) {
    usage();
    return 1;
  }
  share_arenas_under_a_limit();

  const std::string mesh_path = argv[1];
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  if (!vorl::read(mesh_path, V, F)) return read_failed(mesh_path);
  read_ok(mesh_path);
  // Winding numbers are of x, y, z alone: a colour column from an OBJ file
  // would keep copies of one corner apart when the tree merges duplicates.
  if (V.cols() > 3) V = V.leftCols(3).eval();
  if (F.cols() != 3) {
    std::cerr << bold_red << "F.cols() (" << F.cols() << " != 3" << plain << std::endl;
    return 1;
  }

  if (argc == 2) {
    test(mesh_path, V, F);
    return 0;
  }

  const std::string points_path = argv[2];
  Eigen::MatrixXd P;
  Eigen::MatrixXi I;
  if (!vorl::readNODE(points_path, P, I)) return read_failed(points_path);
  read_ok(points_path);
  if (P.cols() < 3) {
    std::cerr << bold_red << "P.cols() (" << P.cols() << ") < 3: " << points_path
              << " needs three coordinates per point." << plain << std::endl;
    return 1;
  }

  std::string dirname, basename, extension, filename;
  vorl::pathinfo(points_path, dirname, basename, extension, filename);
  const std::string out_path = dirname + "/" + filename + ".dmat";
  if (vorl::same_file(out_path, points_path) || vorl::same_file(out_path, mesh_path)) {
    std::cerr << bold_red << "Not writing winding numbers to " << out_path
              << ": it is an input file." << plain << std::endl;
    return 1;
  }

  AABB<Eigen::Vector3d> root(V, F);
  root.split_method = AABB<Eigen::Vector3d>::MEDIAN_SPLIT;
  root.grow();
  Tree::method = Tree::EXACT_DESCENT;

  // Each iteration only reads the finished tree and writes its own entry.
  // Query costs vary widely (points near the surface descend deepest), so
  // small dynamic chunks balance the team better than static blocks; the
  // values are the same under any schedule.
  const int n = int(P.rows());
  Eigen::VectorXd W(n);
#pragma omp parallel for schedule(dynamic, 64) if (n > 1000)
  for (int i = 0; i < n; ++i) W(i) = root.gyvel(Eigen::Vector3d(P(i, 0), P(i, 1), P(i, 2)));

  std::cout << "writing winding numbers to " << out_path << std::endl;
  const bool written = vorl::writeDMAT(out_path, W);
  vorl::end_message_lines();
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  return vorl::guarded_main("gyvel", [&] { return run(argc, argv); });
}
