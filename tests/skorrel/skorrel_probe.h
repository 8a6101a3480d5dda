// Test-side views into the exact search, kept free of CGAL so that only
// skorrel_probe.cpp and skorrel_reference.cpp compile it.
#pragma once

#include <Eigen/Core>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "skorrel/SkorrelParam.h"

namespace skorrel_probe {

using Pair = std::pair<int, int>;

// One stored intersection piece, its exact corners rounded to doubles.
struct Piece {
  std::string kind;  // "point", "segment", "triangle", "polygon" or "other"
  std::vector<std::array<double, 3>> points;
  const void* identity = nullptr;  // the shared value behind the piece
};

// The state of a SkorrelMesh after its constructor, copied out.
struct Detection {
  int pair_count = 0;
  std::vector<int> pair_list;
  std::vector<bool> is_offending;
  std::vector<int> offending_slot;
  std::vector<int> offending_faces;
  std::map<Pair, std::vector<int>> edge_faces;
  std::vector<std::vector<Piece>> face_objects;
};

// Builds a SkorrelMesh over (V, F) and copies its state out.
Detection run(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const SkorrelParam& params,
              Eigen::MatrixXd& VV, Eigen::MatrixXi& FF);

// Every pair of faces, with no box filter, tested with the same exact kernel
// and the same corner rules: sharing an edge or all corners is never an
// intersection, sharing one corner is one only if the faces meet elsewhere
// too. Faces with collinear corners or bad indices are left out. Pairs are
// (smaller, larger).
std::set<Pair> all_pairs_reference(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F);

// skorrel(V, F, {}) with the re-triangulation redone on the search's
// results the slow way: each new vertex is compared exactly, in iteration
// order, with every vertex of every triangulation under the face's three
// edges, the first equal one giving its number. *reused counts the vertices
// that took an earlier face's number.
void skorrel_by_linear_scan(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, Eigen::MatrixXd& VV,
                            Eigen::MatrixXi& FF, Eigen::MatrixXi& IF, int* reused);

// The pairs that CGAL's Polygon_mesh_processing::self_intersections finds on
// (V, F) as a Surface_mesh; false when the mesh cannot be built (not
// manifold).
bool cgal_self_intersections(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F,
                             std::set<Pair>& pairs);

}  // namespace skorrel_probe
