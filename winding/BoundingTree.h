// Hierarchy node for fast winding numbers of one query point against a
// triangle mesh: the node's faces, the cap that closes their boundary, and
// its children.
//
// A query descends into every child whose region contains the point; a
// node whose region does not contain it contributes through its cap (which
// has the same oriented boundary, hence the same winding number away from
// the faces) or through its own faces when the cap is larger by two or more
// triangles. The plain node's region is all of space, so an unsplit
// BoundingTree sums its faces; AABB (winding/AABB.h) gives nodes a box.
//
// Use: construct the root, grow it once, set `method`, then query from any
// number of threads; the tree and the statics are only read while queries
// run. Results are unnormalised (4*pi inside a closed, outward mesh).
#pragma once

#include <Eigen/Core>
#include <list>

template <typename Point>
class BoundingTree {
 public:
  enum DescentMethod { EXACT_DESCENT = 0, BOUNDED_DESCENT = 1 };

  // How `gyvel` descends: EXACT_DESCENT visits every child, BOUNDED_DESCENT
  // only children whose max_simple_abs_gyvel exceeds `min_max_w`, any other
  // value no child at all. Shared by every tree in the process.
  static int method;
  static double min_max_w;

  // The node this one was split from; null at the root.
  const BoundingTree* parent;
  // Owned children in creation order; none for a leaf, two for an inner node.
  std::list<BoundingTree*> children;
  // Vertex positions of the whole tree: the root's SV.
  const Eigen::MatrixXd& V;
  // At the root, the input vertices with exact duplicates merged; empty in
  // every other node.
  Eigen::MatrixXd SV;
  // This node's faces (#F x 3) and their cap (fan triangles over the
  // boundary; empty when the faces have none), both indexing V.
  Eigen::MatrixXi F;
  Eigen::MatrixXi cap;

  // Root: merges exact duplicate vertices of (V, F) into SV, renumbers the
  // faces and builds their cap (one rand() draw when there is a boundary).
  BoundingTree(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F);
  BoundingTree(const BoundingTree&) = delete;
  BoundingTree& operator=(const BoundingTree&) = delete;

  // Deletes the whole subtree.
  virtual ~BoundingTree();
  // The plain node never splits.
  virtual void grow();
  // Whether p lies in the node's region (always, for the plain node).
  virtual bool inside(const Point& p) const;
  // Bounds on the node's |winding number| at p; +infinity when unknown.
  virtual double max_abs_gyvel(const Point& p) const;
  virtual double max_simple_abs_gyvel(const Point& p) const;

  // Winding number of p by descent (see above).
  double gyvel(const Point& p) const;
  // Brute-force sum over this node's faces, and over its cap.
  double gyvel_all(const Point& p) const;
  double gyvel_boundary(const Point& p) const;

  const Eigen::MatrixXd& getV() const { return V; }
  const Eigen::MatrixXi& getF() const { return F; }
  const Eigen::MatrixXi& getcap() const { return cap; }

  // Debug listing of the faces of the subtree on standard output.
  void print(const char* prefix) const;

 protected:
  // A child whose cap is made later by the builder, so that the caps'
  // rand() draws can keep creation order while subtrees are built in
  // parallel. Takes F over; until the cap is made, `cap` holds
  // exterior_edges(F).
  struct BoundaryOnly {};
  BoundingTree(const BoundingTree& parent, Eigen::MatrixXi&& F, BoundaryOnly);
};

extern template class BoundingTree<Eigen::Vector3d>;
