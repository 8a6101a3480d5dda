// Timing mode of the gyvel program.
#pragma once

#include <Eigen/Core>
#include <string>

// Ten passes over (V, F), subdividing once before each pass after the first:
// each builds the hierarchy, prints the largest difference between the
// hierarchical and brute-force winding numbers at 100 sample points, and the
// mean seconds per brute-force and per hierarchical query (100 calls each).
// Two lines per pass on standard output; `path` is only printed. V and F are
// replaced by their subdivisions. Stops early, with one line saying why,
// before a pass whose mesh would overflow 32-bit indices or not fit in
// memory. F must have three columns.
void test(std::string path, Eigen::MatrixXd& V, Eigen::MatrixXi& F);
