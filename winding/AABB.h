// Hierarchy node with an axis-aligned bounding box: splits itself at the
// median face barycentre along its longest axis, and only points in its box
// descend into it.
//
// Building a root and growing it costs a sort of each node's faces' edges
// (O(#F log #F) per level), spread over the OpenMP team; a query then costs
// one brute-force sum per leaf whose box holds the point and one cap (or
// face) sum per sibling box that does not.
#pragma once

#include <Eigen/Core>

#include "winding/BoundingTree.h"

template <typename Point>
class AABB : public BoundingTree<Point> {
 public:
  enum SplitMethod { MIDPOINT_SPLIT = 0, MEDIAN_SPLIT = 1 };

  // Componentwise extremes over all corners of the node's faces; +inf and
  // -inf for a node without faces.
  Eigen::Vector3d min_corner;
  Eigen::Vector3d max_corner;
  // MEDIAN_SPLIT (1) splits at the median face barycentre, any other value
  // at the middle of the box.
  int split_method;

  AABB(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F);

  ~AABB() override;
  // Splits recursively until nodes hold at most 100 faces, their cap is
  // larger than the faces by two or more triangles, or a split would leave a
  // side empty. Subtrees are built in parallel by the default OpenMP team
  // (from a node of 4096 faces on), yet every node, every cap and the
  // rand() draws come out exactly as a one-thread build, depth first with
  // side 0 first, makes them: one draw per node with a boundary, in that
  // order. Throws std::bad_alloc when memory runs out, leaking nothing.
  void grow() override;
  // The closed box test: a point on a face of the box is inside, so it
  // descends rather than taking the cap, which may pass through it.
  bool inside(const Point& p) const override;
  double max_abs_gyvel(const Point& p) const override;
  // +inf inside the box, else the solid angle of the box's far faces as
  // seen from p (an upper bound on the node's |winding number|).
  double max_simple_abs_gyvel(const Point& p) const override;

  void init();
  void compute_min_max_corners();

 private:
  typedef typename BoundingTree<Point>::BoundaryOnly BoundaryOnly;
  AABB(const BoundingTree<Point>& parent, Eigen::MatrixXi&& F, BoundaryOnly);

  // The faces on either side of the split plane, in row order; false when
  // there is no axis to split along or a side would be empty.
  bool split(Eigen::MatrixXi& F0, Eigen::MatrixXi& F1) const;
  // Children of `node` from the two parts, each grown by grow_subtree.
  static void add_children(AABB& node, Eigen::MatrixXi (&parts)[2]);
  // grow() for a node whose cap is not made yet; see AABB.cpp.
  static void grow_subtree(AABB& node);
  // Makes the caps of a subtree grown by grow_subtree, depth first.
  static void make_caps(AABB& node);
  void check_children() const;
};

extern template class AABB<Eigen::Vector3d>;
