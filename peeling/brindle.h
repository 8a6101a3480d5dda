// The brindle post-processor: makes every constrained facet of a labelled
// triangle (d = 2) or tetrahedral (d = 3) mesh touch the inside, then flips
// labels greedily by legal moves while the cut energy strictly falls.
#pragma once

#include <map>
#include <utility>
#include <vector>

// Builds the peeling model from E elements (E x (d+1) column-major doubles,
// 1-based vertex indices), their E values and F constrained facets (F x d
// column-major, 1-based), with the smoothness weights keyed (inside element,
// outside element) and E outside and E inside costs; then projects the
// constrained facets and improves over all elements, writing the four lines
// "cut-capacity before: ", "cut-capacity after project: ", "final flips
// (should be 0): " and "cut-capacity after improve: " to std::cout.
// `outside` (E entries, true = outside) is changed in place. A d other than
// 2 or 3 returns at once with `outside` unchanged. Failures throw
// PeelingError with the text to report; lines already written stay.
void brindle(int d, int E, const double* elements, const double* values, int F,
             const double* facets, const std::map<std::pair<int, int>, double>& smoothness,
             const std::vector<double>& dataTermOutside, const std::vector<double>& dataTermInside,
             std::vector<bool>& outside);
