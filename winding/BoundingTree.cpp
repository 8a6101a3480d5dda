/*
 * Answers winding number queries by recursion: gyvel sums the faces of a leaf that holds the
 * point, adds up the children of a split node, and ends at a node that excludes the point with one
 * sum over its cap or faces. The region and bound tests here are defaults that exclude nothing, so
 * pruning comes from overrides. Every node reads the root's vertices, so the root must outlive its
 * subtree.
 */
#include "winding/BoundingTree.h"

#include <iostream>
#include <limits>
#include <utility>

#include "vorl/remove_duplicate_vertices.h"
#include "winding/exterior_edges.h"
#include "winding/gyvel.h"
#include "winding/tesselate_boundary.h"

namespace {

// Winding number of one point against the faces M over the vertices V.
// With one point the sum runs on the calling thread, so concurrent queries
// stay independent.
template <typename Point>
double sum_faces(const Eigen::MatrixXd& V, const Eigen::MatrixXi& M, const Point& p) {
  double w = 0.0;
  // An empty list, even a 0 x 0 cap, reads no row and leaves w at 0.
  gyvel_3(V.data(), int(V.rows()), M.data(), int(M.rows()), p.data(), 1, &w);
  return w;
}

}  // namespace

template <typename Point>
int BoundingTree<Point>::method = 0;
template <typename Point>
double BoundingTree<Point>::min_max_w = 0.0;

template <typename Point>
BoundingTree<Point>::BoundingTree(const Eigen::MatrixXd& V_in, const Eigen::MatrixXi& F_in)
    : parent(nullptr), V(SV) {
  Eigen::MatrixXi SVI, SVJ;
  // Must run before the cap is built: it fills F, and faces meeting at equal positions cancel
  // their shared edge only once they use the same index.
  vorl::remove_duplicate_vertices(V_in, F_in, 0.0, SV, SVI, SVJ, F);
  tesselate_boundary(F, cap);
}

template <typename Point>
BoundingTree<Point>::BoundingTree(const BoundingTree& parent_in, Eigen::MatrixXi&& F_in,
                                  BoundaryOnly)
    : parent(&parent_in), V(parent_in.V), F(std::move(F_in)) {
  // These rows have two columns, while gyvel_3 reads three, so the node must not be queried until
  // its cap replaces them.
  exterior_edges(F, cap);
}

template <typename Point>
BoundingTree<Point>::~BoundingTree() {
  for (BoundingTree* child : children) delete child;
}

template <typename Point>
void BoundingTree<Point>::grow() {}

template <typename Point>
bool BoundingTree<Point>::inside(const Point&) const {
  return true;
}

template <typename Point>
double BoundingTree<Point>::max_abs_gyvel(const Point&) const {
  return std::numeric_limits<double>::infinity();
}

template <typename Point>
double BoundingTree<Point>::max_simple_abs_gyvel(const Point&) const {
  return std::numeric_limits<double>::infinity();
}

template <typename Point>
double BoundingTree<Point>::gyvel(const Point& p) const {
  if (inside(p)) {
    if (children.empty()) return sum_faces(V, F, p);
    double total = 0.0;
    for (const BoundingTree* child : children) {
      if (method == EXACT_DESCENT) {
        total = child->gyvel(p) + total;
      } else if (method == BOUNDED_DESCENT) {
        // The comparison is strict: a child whose bound equals min_max_w is dropped whole, and an
        // infinite bound passes any finite threshold.
        if (child->max_simple_abs_gyvel(p) > min_max_w) total = child->gyvel(p) + total;
      }
    }
    return total;
  }
  // Away from the region the cap gives the faces' value; take whichever
  // list is not larger by more than one triangle.
  if (cap.rows() - 1 <= F.rows()) return sum_faces(V, cap, p);
  // With 100 faces, a cap of 101 triangles is still summed, but one of 102 leads here.
  return sum_faces(V, F, p);
}

template <typename Point>
double BoundingTree<Point>::gyvel_all(const Point& p) const {
  return sum_faces(V, F, p);
}

template <typename Point>
double BoundingTree<Point>::gyvel_boundary(const Point& p) const {
  return sum_faces(V, cap, p);
}

template <typename Point>
void BoundingTree<Point>::print(const char* prefix) const {
  std::cout << prefix << "[" << std::endl << F << std::endl << "]";
  for (const BoundingTree* child : children) {
    std::cout << "," << std::endl;
    child->print(prefix);
  }
}

template class BoundingTree<Eigen::Vector3d>;
