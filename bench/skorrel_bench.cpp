// The exact self-intersection search and repair beside CGAL's own tools on
// subdivided spheres without crossings and on two spheres that pass through
// each other: detection time and box pairs tested per second, and for the
// crossing meshes the whole repair with its peak memory beside CGAL's
// autorefinement; then the whole repair of a comb, one large face crossed by
// n small ones, where the vertex reuse of the re-triangulation works hardest.
// Every measurement runs in a child process of its own, so that the peak
// resident size is that run's alone.
//
//   bench_skorrel          meshes of ~10k and ~100k faces, combs of 5k to 20k
//   bench_skorrel --full   ~1M faces and combs of 40k and 80k as well
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "skorrel/skorrel.h"
#include "skorrel_meshes.h"
#include "vorl/get_seconds.h"

namespace skorrel_bench {
long box_pairs(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double (*clock)(),
               double* seconds);
long cgal_self_intersections(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double (*clock)(),
                             double* seconds);
long cgal_autorefine(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double (*clock)(),
                     double* seconds);
}  // namespace skorrel_bench

namespace {

double now() { return vorl::get_seconds(); }

struct Input {
  enum Kind { kSphere, kTwoSpheres, kComb };
  std::string name;
  Kind kind;
  int n;
  bool crossing() const { return kind != kSphere; }
  skorrel_meshes::Mesh build() const {
    if (kind == kSphere) return skorrel_meshes::sphere(n);
    if (kind == kTwoSpheres) return skorrel_meshes::two_spheres(n);
    return skorrel_meshes::comb(n);
  }
};

struct Result {
  double seconds = 0;
  long count = 0;
  long faces = 0;  // of the input mesh
  long peak_kb = 0, input_kb = 0;
};

long max_rss_kb() {
  rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// Runs job(mesh, result) in a child on a freshly built mesh; the child's
// peak resident size before and after the job comes back with its result.
// A child starts out with its parent's resident size, so the parent never
// builds a mesh itself.
template <class Job>
Result in_child(const Input& in, Job job) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    const skorrel_meshes::Mesh m = in.build();
    Result r;
    r.faces = m.F.rows();
    r.input_kb = max_rss_kb();
    job(m, r);
    r.peak_kb = max_rss_kb();
    const ssize_t w = write(fd[1], &r, sizeof r);
    _exit(w == sizeof r ? 0 : 1);
  }
  close(fd[1]);
  Result r;
  const ssize_t got = read(fd[0], &r, sizeof r);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof r || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("  (child failed)\n");
    return {};
  }
  return r;
}

// The whole repair, as the program runs it; counts the faces written.
void repair(const skorrel_meshes::Mesh& mesh, Result& r) {
  Eigen::MatrixXd VV;
  Eigen::MatrixXi FF, IF;
  const double t0 = now();
  skorrel(mesh.V, mesh.F, {}, VV, FF, IF);
  r.seconds = now() - t0;
  r.count = FF.rows();
}

template <class Job>
Result best_of(int reps, const Input& in, Job job) {
  Result best;
  for (int k = 0; k < reps; ++k) {
    const Result r = in_child(in, job);
    if (k == 0 || r.seconds < best.seconds) best = r;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
  std::vector<Input> inputs = {{"sphere", Input::kSphere, 22},
                               {"sphere", Input::kSphere, 71},
                               {"two spheres", Input::kTwoSpheres, 16},
                               {"two spheres", Input::kTwoSpheres, 50}};
  std::vector<Input> combs = {
      {"comb", Input::kComb, 5000}, {"comb", Input::kComb, 10000}, {"comb", Input::kComb, 20000}};
  if (full) {
    inputs.push_back({"sphere", Input::kSphere, 224});
    inputs.push_back({"two spheres", Input::kTwoSpheres, 158});
    combs.push_back({"comb", Input::kComb, 40000});
    combs.push_back({"comb", Input::kComb, 80000});
  }
  // "boxes s" is the box search alone as the pair search calls it; CGAL's
  // detection calls it on box pointers with a cutoff of 2000.
  std::printf("%-12s %9s %10s %7s %8s | %10s %12s | %10s %12s | %6s\n", "mesh", "faces",
              "box pairs", "pairs", "boxes s", "skorrel s", "box pairs/s", "CGAL s", "box pairs/s",
              "ratio");
  for (const Input& in : inputs) {
    const Result box = in_child(in, [](const skorrel_meshes::Mesh& mesh, Result& r) {
      r.count = skorrel_bench::box_pairs(mesh.V, mesh.F, now, &r.seconds);
    });
    const long faces = box.faces, boxes = box.count;
    const int reps = faces > 500000 ? 1 : 3;
    const Result ours = best_of(reps, in, [](const skorrel_meshes::Mesh& mesh, Result& r) {
      SkorrelParam params;
      params.skip_remeshing = true;
      Eigen::MatrixXd VV;
      Eigen::MatrixXi FF, IF;
      const double t0 = now();
      skorrel(mesh.V, mesh.F, params, VV, FF, IF);
      r.seconds = now() - t0;
      r.count = IF.rows();
    });
    const Result cgal = best_of(reps, in, [](const skorrel_meshes::Mesh& mesh, Result& r) {
      r.count = skorrel_bench::cgal_self_intersections(mesh.V, mesh.F, now, &r.seconds);
    });
    std::printf("%-12s %9ld %10ld %7ld %8.4f | %10.4f %12.3g | %10.4f %12.3g | %6.2f%s\n",
                in.name.c_str(), faces, boxes, ours.count, box.seconds, ours.seconds,
                boxes / ours.seconds, cgal.seconds, boxes / cgal.seconds,
                ours.seconds / cgal.seconds,
                ours.count == cgal.count ? "" : "  (pair counts differ)");
    std::fflush(stdout);
  }

  // Peak resident size of the run's process, and in brackets what it held
  // once the input mesh was built.
  std::printf("\n%-12s %9s | %10s %9s %16s | %10s %9s %16s\n", "repair", "faces", "skorrel s",
              "faces out", "peak MB (input)", "autoref s", "faces out", "peak MB (input)");
  for (const Input& in : inputs) {
    if (!in.crossing()) continue;
    const Result ours = in_child(in, repair);
    const Result cgal = in_child(in, [](const skorrel_meshes::Mesh& mesh, Result& r) {
      r.count = skorrel_bench::cgal_autorefine(mesh.V, mesh.F, now, &r.seconds);
    });
    std::printf("%-12s %9ld | %10.4f %9ld %7.1f (%6.1f) | %10.4f %9ld %7.1f (%6.1f)\n",
                in.name.c_str(), ours.faces, ours.seconds, ours.count, ours.peak_kb / 1024.0,
                ours.input_kb / 1024.0, cgal.seconds, cgal.count, cgal.peak_kb / 1024.0,
                cgal.input_kb / 1024.0);
    std::fflush(stdout);
  }

  // The comb: n small faces across one large one. "x prev" is the time
  // against the row before, the growth for each doubling of n.
  std::printf("\n%-12s %9s | %10s %7s %9s %16s\n", "repair", "n", "skorrel s", "x prev",
              "faces out", "peak MB (input)");
  double previous = 0;
  for (const Input& in : combs) {
    const Result ours = in_child(in, repair);
    char growth[16] = "";
    if (previous > 0) std::snprintf(growth, sizeof growth, "%.2f", ours.seconds / previous);
    previous = ours.seconds;
    std::printf("%-12s %9d | %10.4f %7s %9ld %7.1f (%6.1f)\n", in.name.c_str(), in.n, ours.seconds,
                growth, ours.count, ours.peak_kb / 1024.0, ours.input_kb / 1024.0);
    std::fflush(stdout);
  }
  return 0;
}
