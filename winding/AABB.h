// Hierarchy node with an axis-aligned bounding box: splits itself at the
// median face barycentre along its longest axis, and only points in its box
// descend into it.
//
// Building a root and growing it costs O(#F log #F) plus one cap per node;
// a query then costs one brute-force sum per leaf whose box holds the point
// and one cap (or face) sum per sibling box that does not.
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
  AABB(const BoundingTree<Point>& parent, const Eigen::MatrixXi& F);

  ~AABB() override;
  // Splits recursively, depth first with side 0 first, until nodes hold at
  // most 100 faces, their cap is larger than the faces by two or more
  // triangles, or a split would leave a side empty.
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
};

extern template class AABB<Eigen::Vector3d>;
