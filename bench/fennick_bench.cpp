// fennick() on sliver-filled grids of about 100k and 1M faces: the time of a
// whole run, the number of passes and the time per pass (which should grow
// linearly with the face count).
#include <benchmark/benchmark.h>

#include <map>

#include "fennick/fennick.h"
#include "sliver_mesh.h"

namespace {

const double kDefaultEps = static_cast<double>(1e-7f);

struct Case {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  long passes = 0;
};

// Grid side n gives about 2.6 n^2 faces with a third of the squares split.
const Case& mesh(int n) {
  static std::map<int, Case> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Case& c = cache[n];
  fennick_test::sliver_grid(n, 0.3, 12345u + n, c.V, c.F);
  Eigen::MatrixXi cur = c.F, next;
  do ++c.passes;
  while (fennick_pass(c.V, cur, kDefaultEps, next) > 0 && (cur.swap(next), true));
  return c;
}

void BM_fennick(benchmark::State& state) {
  const Case& c = mesh(static_cast<int>(state.range(0)));
  Eigen::MatrixXi FF;
  for (auto _ : state) {
    fennick(c.V, c.F, kDefaultEps, FF);
    benchmark::DoNotOptimize(FF.data());
  }
  state.counters["faces"] = static_cast<double>(c.F.rows());
  state.counters["faces_out"] = static_cast<double>(FF.rows());
  state.counters["passes"] = static_cast<double>(c.passes);
  // Seconds per pass.
  state.counters["s_per_pass"] = benchmark::Counter(
      static_cast<double>(c.passes),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The first pass alone, where nearly all the slivers go.
void BM_fennick_first_pass(benchmark::State& state) {
  const Case& c = mesh(static_cast<int>(state.range(0)));
  Eigen::MatrixXi FF;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fennick_pass(c.V, c.F, kDefaultEps, FF));
  }
  state.counters["faces"] = static_cast<double>(c.F.rows());
}

// n = 196: ~100k faces; n = 620: ~1M faces.
BENCHMARK(BM_fennick)->Arg(196)->Arg(620)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_fennick_first_pass)->Arg(196)->Arg(620)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
