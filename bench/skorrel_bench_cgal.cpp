// CGAL's own tools on the benchmark meshes, in a translation unit of their
// own: the box-pair count, Polygon_mesh_processing::self_intersections and
// autorefinement.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/box_intersection_d.h>

#include <Eigen/Core>
#include <iterator>
#include <vector>

namespace skorrel_bench {

namespace {
using K = CGAL::Epick;
using Mesh = CGAL::Surface_mesh<K::Point_3>;

Mesh surface_mesh(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  Mesh mesh;
  std::vector<Mesh::Vertex_index> v;
  v.reserve(V.rows());
  for (int i = 0; i < V.rows(); ++i)
    v.push_back(mesh.add_vertex(K::Point_3(V(i, 0), V(i, 1), V(i, 2))));
  for (int f = 0; f < F.rows(); ++f) mesh.add_face(v[F(f, 0)], v[F(f, 1)], v[F(f, 2)]);
  return mesh;
}
}  // namespace

// Pairs of faces whose boxes meet: what the exact tests are run on. *seconds
// is the time of the box search alone in the form the pair search uses
// (boxes by value, the default cutoff) with an empty callback.
long box_pairs(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double (*clock)(),
               double* seconds) {
  using Box = CGAL::Box_intersection_d::Box_with_handle_d<double, 3, const int*,
                                                          CGAL::Box_intersection_d::ID_FROM_HANDLE>;
  std::vector<int> ids(F.rows());
  std::vector<Box> boxes;
  boxes.reserve(F.rows());
  for (int f = 0; f < F.rows(); ++f) {
    CGAL::Bbox_3 b;
    for (int c = 0; c < 3; ++c) {
      const double x = V(F(f, c), 0), y = V(F(f, c), 1), z = V(F(f, c), 2);
      b += CGAL::Bbox_3(x, y, z, x, y, z);
    }
    boxes.push_back(Box(b, &ids[f]));
  }
  long n = 0;
  const double t0 = clock();
  CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), [&](const Box&, const Box&) { ++n; });
  *seconds = clock() - t0;
  return n;
}

// Sequential self_intersections on a Surface_mesh with the inexact-
// constructions kernel (its predicates are exact). Returns the pair count;
// the mesh is built before *start is taken.
long cgal_self_intersections(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double (*clock)(),
                             double* seconds) {
  const Mesh mesh = surface_mesh(V, F);
  std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> pairs;
  const double t0 = clock();
  CGAL::Polygon_mesh_processing::self_intersections<CGAL::Sequential_tag>(
      mesh, std::back_inserter(pairs));
  *seconds = clock() - t0;
  return static_cast<long>(pairs.size());
}

// CGAL's autorefinement of the mesh; returns the face count afterwards.
long cgal_autorefine(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double (*clock)(),
                     double* seconds) {
  Mesh mesh = surface_mesh(V, F);
  const double t0 = clock();
  CGAL::Polygon_mesh_processing::experimental::autorefine(mesh);
  *seconds = clock() - t0;
  return static_cast<long>(mesh.number_of_faces());
}

}  // namespace skorrel_bench
