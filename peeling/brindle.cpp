// The brindle driver: model, projection of the constrained facets, greedy
// improvement over all elements, and the energy after each stage.
#include "peeling/brindle.h"

#include <iostream>
#include <queue>

#include "peeling/Peeling.h"

namespace {

template <int d>
void run(int E, const double* elements, const double* values, int F, const double* facets,
         const std::map<std::pair<int, int>, double>& smoothness,
         const std::vector<double>& dataTermOutside, const std::vector<double>& dataTermInside,
         std::vector<bool>& outside) {
  Peeling<d> model;
  model.init(E, elements, values, F, facets, smoothness, dataTermOutside, dataTermInside);

  // Each value is computed before its line starts, so a failure leaves no
  // partial line.
  const double before = model.cut_capacity(outside);
  std::cout << "cut-capacity before: " << before << std::endl;

  model.project(outside);
  const double afterProject = model.cut_capacity(outside);
  std::cout << "cut-capacity after project: " << afterProject << std::endl;

  std::queue<int> queue;
  for (int e = 0; e < E; ++e) queue.push(e);
  const int flips = model.improve(outside, queue, true);
  std::cout << "final flips (should be 0): " << flips << std::endl;

  const double afterImprove = model.cut_capacity(outside);
  std::cout << "cut-capacity after improve: " << afterImprove << std::endl;
}

}  // namespace

void brindle(int d, int E, const double* elements, const double* values, int F,
             const double* facets, const std::map<std::pair<int, int>, double>& smoothness,
             const std::vector<double>& dataTermOutside, const std::vector<double>& dataTermInside,
             std::vector<bool>& outside) {
  if (d == 2)
    run<2>(E, elements, values, F, facets, smoothness, dataTermOutside, dataTermInside, outside);
  else if (d == 3)
    run<3>(E, elements, values, F, facets, smoothness, dataTermOutside, dataTermInside, outside);
}
