// Winding numbers through the hierarchy against the brute-force sum: build
// time on 1 and 8 threads, per-point query time of both, their ratio, thread
// scaling of the point loop and the loop's schedule, on closed UV spheres and
// an open mesh; then the gyvel program end to end (read, build, query,
// write) on a 100k-face sphere and 100k points.
//
//   bench_gyvel           short run: 10k points (100k on the 100k-face
//                         sphere), one repetition, schedules on one mesh
//   bench_gyvel --full    100k points everywhere, best of three, every
//                         schedule on every mesh
//   --gyvel PATH          time this gyvel binary end to end as well (for
//                         instance the previous build's) and say whether its
//                         output file is byte-identical to ours
#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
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

// What a build produced: every node's faces, cap and box in creation
// order, and the rand() value drawn right after it, folded into one hash.
struct Signature {
  unsigned long long hash = 0;
  int nodes = 0, leaves = 0, next_draw = 0;
  bool operator==(const Signature& o) const {
    return hash == o.hash && nodes == o.nodes && leaves == o.leaves && next_draw == o.next_draw;
  }
};

void mix(unsigned long long& h, const void* data, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ULL;
}

void mix_node(const Box& b, Signature& s) {
  ++s.nodes;
  s.leaves += b.children.empty();
  const long shape[4] = {long(b.F.rows()), long(b.cap.rows()), long(b.cap.cols()),
                         long(b.children.size())};
  mix(s.hash, shape, sizeof shape);
  mix(s.hash, b.F.data(), sizeof(int) * b.F.size());
  mix(s.hash, b.cap.data(), sizeof(int) * b.cap.size());
  mix(s.hash, b.min_corner.data(), 3 * sizeof(double));
  mix(s.hash, b.max_corner.data(), 3 * sizeof(double));
  for (const Tree* c : b.children) mix_node(*static_cast<const Box*>(c), s);
}

// Builds the tree on `threads` threads from the default seed and returns
// the seconds it took; the signature's draw is taken afterwards.
int draw_after_build = 0;
double build_tree(const vorl_test::Mesh& m, int threads, std::unique_ptr<Box>& tree) {
  tree.reset();
  omp_set_num_threads(threads);
  std::srand(1);
  const double t0 = now();
  tree.reset(new Box(m.V, m.F));
  tree->split_method = Box::MEDIAN_SPLIT;
  tree->grow();
  const double secs = now() - t0;
  draw_after_build = std::rand();
  omp_set_num_threads(omp_get_num_procs());
  return secs;
}

Signature signature(const Box& root) {
  Signature s;
  mix_node(root, s);
  s.next_draw = draw_after_build;
  return s;
}

// Builds the tree `reps` times on one thread and on eight and prints the
// best times and the trees' signature; `tree` keeps the last build. Meshes
// too large to query by brute force are only built.
void build_both(const char* name, const vorl_test::Mesh& m, int reps, std::unique_ptr<Box>& tree) {
  double build[2];
  const int teams[2] = {1, 8};
  Signature first;
  bool same = true;
  for (int t = 0; t < 2; ++t)
    build[t] = best_of(reps, [&] {
      const double secs = build_tree(m, teams[t], tree);
      const Signature sig = signature(*tree);
      if (first.nodes == 0) first = sig;
      same = same && sig == first;
      return secs;
    });
  std::printf(
      "%-22s faces %7ld  nodes %6d (leaves %6d)  build 1 thread %8.2f ms, 8 threads %8.2f ms "
      "(%.1fx)  tree %016llx, next draw %d%s\n",
      name, long(m.F.rows()), first.nodes, first.leaves, build[0] * 1e3, build[1] * 1e3,
      build[0] / build[1], first.hash, first.next_draw, same ? "" : " [trees differ!]");
  std::fflush(stdout);
}

// Runs a gyvel binary on 8 threads and returns its wall-clock seconds, or a
// negative value when it fails.
double run_gyvel(const std::string& exe, const std::string& mesh, const std::string& points) {
  std::fflush(nullptr);  // or the child would write our buffered lines again
  const double t0 = now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("OMP_NUM_THREADS", "8", 1);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      _exit(127);
    execl(exe.c_str(), exe.c_str(), mesh.c_str(), points.c_str(), (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1.0;
  return now() - t0;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// gyvel end to end on a mesh and points written to a scratch directory:
// best and median of `reps` runs, for our binary and an optional other one.
void end_to_end(const vorl_test::Mesh& m, const Eigen::MatrixXd& P, int reps,
                const std::string& other) {
  char tmpl[] = "/tmp/bench-gyvel-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return;
  const std::string mesh = std::string(dir) + "/mesh.obj", points = std::string(dir) + "/p.node",
                    out = std::string(dir) + "/p.dmat";
  {
    FILE* f = std::fopen(mesh.c_str(), "w");
    for (Eigen::Index i = 0; i < m.V.rows(); ++i)
      std::fprintf(f, "v %.17g %.17g %.17g\n", m.V(i, 0), m.V(i, 1), m.V(i, 2));
    for (Eigen::Index i = 0; i < m.F.rows(); ++i)
      std::fprintf(f, "f %d %d %d\n", m.F(i, 0) + 1, m.F(i, 1) + 1, m.F(i, 2) + 1);
    std::fclose(f);
    f = std::fopen(points.c_str(), "w");
    std::fprintf(f, "%ld 3 0 0\n", long(P.rows()));
    for (Eigen::Index i = 0; i < P.rows(); ++i)
      std::fprintf(f, "%ld %.17g %.17g %.17g\n", long(i), P(i, 0), P(i, 1), P(i, 2));
    std::fclose(f);
  }
  std::string ours;
  for (const std::string& exe : {std::string(GYVEL_EXE), other}) {
    if (exe.empty()) continue;
    std::vector<double> t;
    for (int r = 0; r < reps; ++r) t.push_back(run_gyvel(exe, mesh, points));
    std::sort(t.begin(), t.end());
    const std::string result = file_text(out);
    if (ours.empty()) ours = result;
    std::printf(
        "  gyvel end to end, %ld faces, %ld points, 8 threads: best %.3f s, median %.3f s%s  "
        "(%s)\n",
        long(m.F.rows()), long(P.rows()), t.front(), t[t.size() / 2],
        t.front() < 0    ? " [failed!]"
        : result == ours ? ""
                         : " [output differs!]",
        exe.c_str());
  }
  std::remove(mesh.c_str());
  std::remove(points.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  std::fflush(stdout);
}

// Returns the hierarchy/brute-force ratio and the 8-thread speed-up of the
// point loop (0 when fewer than 8 processors).
std::pair<double, double> run_mesh(const char* name, const vorl_test::Mesh& m, int points,
                                   bool full, bool schedules_too) {
  const int reps = full ? 3 : 1;
  const int hw = omp_get_num_procs();
  // Build: root with duplicate merge and cap, then the recursive split, on
  // one thread and on eight. The last tree built is the one queried.
  std::unique_ptr<Box> tree;
  build_both(name, m, full || m.F.rows() < 50000 ? 3 : 1, tree);
  const Box& root = *tree;
  Tree::method = Tree::EXACT_DESCENT;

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
  std::string other;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full") == 0) full = true;
    if (std::strcmp(argv[i], "--gyvel") == 0 && i + 1 < argc) other = argv[++i];
  }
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
  {
    std::unique_ptr<Box> tree;
    build_both("closed sphere 1M", vorl_test::uv_sphere(708, 709), full ? 3 : 1, tree);
  }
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
  {
    const vorl_test::Mesh m = vorl_test::uv_sphere(224, 225);
    const Eigen::Vector3d lo = m.V.colwise().minCoeff(), hi = m.V.colwise().maxCoeff();
    end_to_end(m, vorl_test::random_points(100000, lo, hi, 11), full ? 7 : 5, other);
  }
  std::printf("total %.1f s\n", now() - t0);
  return 0;
}
