// Independent references for the pair search: all pairs without boxes, and
// CGAL's own self-intersection test.
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <iterator>
#include <vector>

#include "skorrel_probe.h"

namespace skorrel_probe {

namespace {
using K = CGAL::Epeck;

bool usable(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, int f) {
  for (int c = 0; c < 3; ++c)
    if (F(f, c) < 0 || F(f, c) >= V.rows()) return false;
  return true;
}
}  // namespace

std::set<Pair> all_pairs_reference(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  const int n = static_cast<int>(F.rows());
  std::vector<K::Triangle_3> T(n);
  std::vector<bool> ok(n, false);
  for (int f = 0; f < n; ++f) {
    if (!usable(V, F, f)) continue;
    K::Point_3 p[3];
    for (int c = 0; c < 3; ++c) p[c] = K::Point_3(V(F(f, c), 0), V(F(f, c), 1), V(F(f, c), 2));
    T[f] = K::Triangle_3(p[0], p[1], p[2]);
    ok[f] = !T[f].is_degenerate();
  }
  std::set<Pair> pairs;
  for (int a = 0; a < n; ++a) {
    if (!ok[a]) continue;
    for (int b = a + 1; b < n; ++b) {
      if (!ok[b]) continue;
      // A corner is shared when it has the same index or the same position.
      int shared = 0;
      K::Point_3 corner;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          if (F(a, i) == F(b, j) || T[a].vertex(i) == T[b].vertex(j)) {
            ++shared;
            corner = T[a].vertex(i);
          }
      if (shared >= 2) continue;
      if (!CGAL::do_intersect(T[a], T[b])) continue;
      if (shared == 1) {
        // Meeting at the shared corner alone is no intersection.
        const auto r = CGAL::intersection(T[a], T[b]);
        const K::Point_3* p = r ? boost::get<K::Point_3>(&*r) : nullptr;
        if (p && *p == corner) continue;
      }
      pairs.emplace(a, b);
    }
  }
  return pairs;
}

bool cgal_self_intersections(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F,
                             std::set<Pair>& pairs) {
  using EK = CGAL::Epick;
  using Mesh = CGAL::Surface_mesh<EK::Point_3>;
  Mesh mesh;
  std::vector<Mesh::Vertex_index> v;
  for (int i = 0; i < V.rows(); ++i)
    v.push_back(mesh.add_vertex(EK::Point_3(V(i, 0), V(i, 1), V(i, 2))));
  for (int f = 0; f < F.rows(); ++f) {
    const Mesh::Face_index added = mesh.add_face(v[F(f, 0)], v[F(f, 1)], v[F(f, 2)]);
    if (added == Mesh::null_face() || static_cast<int>(added) != f) return false;
  }
  std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> found;
  CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(found));
  pairs.clear();
  for (const auto& p : found)
    pairs.emplace(std::min<int>(p.first, p.second), std::max<int>(p.first, p.second));
  return true;
}

}  // namespace skorrel_probe
