// Winding numbers through the hierarchy against the brute-force sum: build
// time, per-point query time of both, their ratio, thread scaling of the
// point loop and the loop's schedule, on closed UV spheres and an open mesh.
//
//   bench_gyvel           short run: 10k points (100k on the 100k-face
//                         sphere), one repetition, schedules on one mesh
//   bench_gyvel --full    100k points everywhere, best of three, every
//                         schedule on every mesh
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meshes.h"
#include "vorl/get_seconds.h"
#include "winding/AABB.h"
#include "winding/gyvel.h"

namespace {

typedef BoundingTree<Eigen::Vector3d> Tree;
typedef AABB<Eigen::Vector3d> Box;

double now() { return vorl::get_seconds(); }

struct Sched {
  const char* name;
  omp_sched_t kind;
  int chunk;
};
const Sched schedules[] = {{"static", omp_sched_static, 0},
                           {"dynamic,16", omp_sched_dynamic, 16},
                           {"dynamic,64", omp_sched_dynamic, 64},
                           {"dynamic,256", omp_sched_dynamic, 256},
                           {"guided", omp_sched_guided, 0}};

// The point loop of the gyvel program, with the schedule chosen at run time.
double point_loop(const Box& root, const Eigen::MatrixXd& P, std::vector<double>& W, int threads,
                  const Sched& s) {
  omp_set_num_threads(threads);
  omp_set_schedule(s.kind, s.chunk);
  const int n = int(P.rows());
  W.assign(n, 0.0);
  const double t0 = now();
#pragma omp parallel for schedule(runtime) if (n > 1000)
  for (int i = 0; i < n; ++i) W[i] = root.gyvel(Eigen::Vector3d(P(i, 0), P(i, 1), P(i, 2)));
  return now() - t0;
}

// Best of `reps` runs (the machine may be shared).
template <class F>
double best_of(int reps, F&& f) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) best = std::min(best, f());
  return best;
}

// Returns the hierarchy/brute-force ratio and the 8-thread speed-up of the
// point loop (0 when fewer than 8 processors).
std::pair<double, double> run_mesh(const char* name, const vorl_test::Mesh& m, int points,
                                   bool full, bool schedules_too) {
  const int reps = full ? 3 : 1;
  const int hw = omp_get_num_procs();
  // Build: root with duplicate merge and cap, then the recursive split. The
  // last tree built is the one queried.
  const int builds = full || m.F.rows() < 50000 ? 3 : 1;
  double build = 1e300;
  std::unique_ptr<Box> tree;
  for (int b = 0; b < builds; ++b) {
    tree.reset();
    const double t0 = now();
    tree.reset(new Box(m.V, m.F));
    tree->split_method = Box::MEDIAN_SPLIT;
    tree->grow();
    build = std::min(build, now() - t0);
  }
  const Box& root = *tree;
  Tree::method = Tree::EXACT_DESCENT;
  int nodes = 0, leaves = 0;
  std::vector<const Tree*> stack{&root};
  while (!stack.empty()) {
    const Tree* t = stack.back();
    stack.pop_back();
    ++nodes;
    leaves += t->children.empty();
    for (const Tree* c : t->children) stack.push_back(c);
  }

  const Eigen::Vector3d lo = m.V.colwise().minCoeff(), hi = m.V.colwise().maxCoeff();
  const Eigen::MatrixXd P = vorl_test::random_points(points, lo, hi, 11);

  // Hierarchy, one thread, every point.
  std::vector<double> W;
  const Sched& fixed = schedules[2];
  const double t_tree1 = best_of(reps, [&] { return point_loop(root, P, W, 1, fixed); });
  const double per_tree = t_tree1 / points;

  // Brute force, one thread, on a sample sized to a fixed number of terms.
  const double terms = full ? 1e8 : 1e7;
  const int sample =
      std::max(20, std::min(points, int(terms / double(std::max<Eigen::Index>(1, m.F.rows())))));
  double maxerr = 0.0;
  const double t0 = now();
  for (int i = 0; i < sample; ++i) {
    const Eigen::Vector3d p = P.row(i).transpose();
    double w = 0.0;
    gyvel_3(m.V.data(), int(m.V.rows()), m.F.data(), int(m.F.rows()), p.data(), 1, &w);
    maxerr = std::max(maxerr, std::fabs(w - W[i]));
  }
  const double per_brute = (now() - t0) / sample;

  std::printf("%-22s faces %7ld  nodes %6d (leaves %6d)  build %8.2f ms\n", name, long(m.F.rows()),
              nodes, leaves, build * 1e3);
  std::printf(
      "  %d points over the bounding box: hierarchy %9.2f us/point, brute force %10.2f "
      "us/point (%d sampled), ratio %7.1fx, max |difference| %.1e\n",
      points, per_tree * 1e6, per_brute * 1e6, sample, per_brute / per_tree, maxerr);

  std::printf("  point loop threads:");
  const double one = t_tree1;
  double speedup8 = 0.0;
  std::printf("  1: %.3f s", one);
  for (int t : {2, 4, 8, 16}) {
    if (t > hw) break;
    std::vector<double> Wt;
    const double s = best_of(reps, [&] { return point_loop(root, P, Wt, t, fixed); });
    if (std::memcmp(Wt.data(), W.data(), W.size() * sizeof(double)) != 0)
      std::printf(" [values differ!]");
    std::printf("  %d: %.3f s (%.1fx)", t, s, one / s);
    if (t == 8) speedup8 = one / s;
  }
  std::printf("\n");

  if (schedules_too) {
    const int t = std::min(8, hw);
    std::printf("  schedule of the point loop, %d threads:", t);
    for (const Sched& s : schedules) {
      std::vector<double> Ws;
      const double secs = best_of(reps, [&] { return point_loop(root, P, Ws, t, s); });
      std::printf("  %s %.3f s", s.name, secs);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
  return {per_brute / per_tree, speedup8};
}

}  // namespace

int main(int argc, char** argv) {
  bool full = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--full") == 0) full = true;
  const int few = full ? 100000 : 10000;
  const double t0 = now();
  std::printf("bench_gyvel (%s run, %d processors)\n", full ? "full" : "short",
              omp_get_num_procs());
  run_mesh("closed sphere 2k", vorl_test::uv_sphere(32, 33), few, full, full);
  run_mesh("closed sphere 32k", vorl_test::uv_sphere(128, 129), few, full, full);
  // The target case: 100k points over the box of a ~100k-face closed mesh.
  const std::pair<double, double> target =
      run_mesh("closed sphere 100k", vorl_test::uv_sphere(224, 225), 100000, full, true);
  run_mesh("closed sphere 512k", vorl_test::uv_sphere(512, 513), few, full, full);
  // Open: a 32k-face sphere with every 50th face removed.
  std::vector<int> drop;
  for (int f = 0; f < 32768; f += 50) drop.push_back(f);
  run_mesh("open sphere 32k", vorl_test::without_faces(vorl_test::uv_sphere(128, 129), drop), few,
           full, full);
  std::printf(
      "targets on the 100k-face sphere, 100k points: ratio %.1fx (at least 20x: %s), "
      "8 threads %.1fx faster than 1 (at least 6x: %s)\n",
      target.first, target.first >= 20 ? "met" : "NOT met", target.second,
      target.second >= 6 ? "met" : "NOT met");
  std::printf("total %.1f s\n", now() - t0);
  return 0;
}
