#include "gyvel/timing.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include "vorl/get_seconds_hires.h"
#include "vorl/upsample.h"
#include "winding/AABB.h"

namespace {

// Uniform in a box the size of V's bounding box, centred at the mean vertex.
// Three rand() draws, x then y then z, in floating point (2*rand() would
// overflow an int).
Eigen::Vector3d sample_point(const Eigen::MatrixXd& V) {
  Eigen::Vector3d p;
  for (int k = 0; k < 3; ++k) {
    const double mean = V.col(k).sum() / double(V.rows());
    const double ext = V.col(k).maxCoeff() - V.col(k).minCoeff();
    const double r = (2.0 * double(std::rand())) / 2147483647.0 - 1.0;
    p(k) = (0.5 * r) * ext + mean;
  }
  return p;
}

// Memory the process may still take, in bytes: the kernel's estimate of
// available memory (all physical memory where that is not known), and no
// more than what an address-space limit leaves.
double available_bytes() {
  double avail = std::numeric_limits<double>::infinity();
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  double kb;
  bool found = false;
  while (!found && meminfo >> key >> kb) {
    if (key == "MemAvailable:") {
      avail = kb * 1024.0;
      found = true;
    }
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  const long page = sysconf(_SC_PAGESIZE);
  if (!found) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    if (pages > 0 && page > 0) avail = double(pages) * double(page);
  }
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    double used = 0.0;
    std::ifstream statm("/proc/self/statm");
    if (statm >> used) used *= double(page);
    avail = std::min(avail, std::max(0.0, double(limit.rlim_cur) - used));
  }
  return avail;
}

// Why the subdivision of (V, F) cannot be run, or empty if it can. The new
// mesh has nf = 4*#F faces and at most nv = #V + 3*#F vertices. A pass was
// measured to take, beyond the address space the process already holds
// (the mesh it replaces and the heap the last pass left free included),
// about 12 bytes per face for every level of the hierarchy (each level holds
// all faces once), 20 more per face for the edge sorts, and 53 per vertex
// for the subdivision and the vertex merge; the estimate rounds those up.
std::string cannot_subdivide(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  const double nf = 4.0 * double(F.rows());
  const double nv = double(V.rows()) + 3.0 * double(F.rows());
  const double int_max = double(std::numeric_limits<int>::max());
  if (nf > int_max || nv > int_max)
    return "the next subdivision (" + std::to_string(std::int64_t(nf)) +
           " faces) would overflow 32-bit indices";
  const double levels = std::ceil(std::log2(std::max(nf / 100.0, 1.0))) + 1.0;
  const double bytes = nf * (12.0 * levels + 24.0) + nv * 64.0;
  const double avail = available_bytes();
  if (bytes > avail)
    return "the next subdivision (" + std::to_string(std::int64_t(nf)) + " faces) needs about " +
           std::to_string(std::int64_t(bytes / 1048576.0)) + " MiB, more than the " +
           std::to_string(std::int64_t(avail / 1048576.0)) + " MiB available";
  return std::string();
}

// One pass over the current mesh: the quoted path line, then the result
// line.
void run_pass(const std::string& path, const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  typedef BoundingTree<Eigen::Vector3d> Tree;
  std::cout << "'" << path << "' ..." << std::endl;
  AABB<Eigen::Vector3d> root(V, F);
  root.split_method = AABB<Eigen::Vector3d>::MEDIAN_SPLIT;
  root.grow();

  double maxerr = 0.0;
  for (int i = 0; i < 100; ++i) {
    const Eigen::Vector3d p = sample_point(V);
    const double a = root.gyvel_all(p);
    Tree::method = Tree::EXACT_DESCENT;
    const double b = root.gyvel(p);
    if (std::fabs(a - b) > maxerr) maxerr = std::fabs(a - b);
  }

  double t_all = 0.0, t_tree = 0.0;
  // Keeps the results alive so the timed calls cannot be dropped.
  volatile double sink = 0.0;
  for (int i = 0; i < 10; ++i) {
    const Eigen::Vector3d p = sample_point(V);
    double t0 = vorl::get_seconds_hires();
    for (int j = 0; j < 10; ++j) sink = sink + root.gyvel_all(p);
    t_all += vorl::get_seconds_hires() - t0;
    Tree::method = Tree::EXACT_DESCENT;
    t0 = vorl::get_seconds_hires();
    for (int j = 0; j < 10; ++j) sink = sink + root.gyvel(p);
    t_tree += vorl::get_seconds_hires() - t0;
  }

  std::cout << std::scientific;
  std::cout << V.rows() << " " << F.rows() << " " << maxerr << " " << t_all / 100 << " "
            << t_tree / 100 << "; ..." << std::endl;
}

}  // namespace

void test(std::string path, Eigen::MatrixXd& V, Eigen::MatrixXi& F) {
  // The hierarchy is built by the whole team. Start it now, so that the
  // threads' stacks are part of the address space in use when the first
  // pass is judged.
#pragma omp parallel
  {
    // Not left empty: the compiler drops an empty region, team and all.
#pragma omp barrier
  }
  for (int pass = 0; pass < 10; ++pass) {
    if (pass > 0) {
      const std::string why = cannot_subdivide(V, F);
      if (!why.empty()) {
        std::cout << "stopping: " << why << "." << std::endl;
        return;
      }
    }
    try {
      if (pass > 0) vorl::upsample(V, F);
      run_pass(path, V, F);
    } catch (const std::bad_alloc&) {
      std::cout << "stopping: out of memory at " << F.rows() << " faces." << std::endl;
      return;
    }
  }
}
