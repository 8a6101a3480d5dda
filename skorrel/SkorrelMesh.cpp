#include "skorrel/SkorrelMesh.h"

#include <gmp.h>

#include <algorithm>
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <unordered_map>

namespace {

const char* const kRed = "\033[1m\033[31m";
const char* const kReset = "\033[m";

// The exact number type behind the kernel depends on how CGAL was
// configured (gmpxx, CGAL's Gmpq or Boost.Multiprecision over GMP); each wraps
// a GMP rational, which mpq_get_d rounds toward zero.
template <class Q>
auto rational_to_double(const Q& q, int) -> decltype(mpq_get_d(q.get_mpq_t())) {
  return mpq_get_d(q.get_mpq_t());
}
template <class Q>
auto rational_to_double(const Q& q, long) -> decltype(mpq_get_d(q.mpq())) {
  return mpq_get_d(q.mpq());
}
template <class Q>
auto rational_to_double(const Q& q, ...) -> decltype(mpq_get_d(q.backend().data())) {
  return mpq_get_d(q.backend().data());
}

// Appends the exact point's coordinates, each rounded toward zero.
void append_rounded(const SkorrelMesh::Point_3& p, std::vector<double>& out) {
  const auto& e = CGAL::exact(p);
  out.push_back(rational_to_double(e.x(), 0));
  out.push_back(rational_to_double(e.y(), 0));
  out.push_back(rational_to_double(e.z(), 0));
}

SkorrelMesh::EdgeKey edge_key(int a, int b) { return std::minmax(a, b); }

// Thrown by count_intersection to end the pair search at its first counted
// pair. Only the constructor's handler around the box search catches it, so
// it never reaches a caller; anything else thrown there passes through.
struct FirstHit {};

}  // namespace

// The callback of the box search: forwards to the mesh the pair belongs to.
static void box_intersect(SkorrelMesh* mesh, const SkorrelMesh::Box& a, const SkorrelMesh::Box& b) {
  mesh->box_intersect(a, b);
}

SkorrelMesh::SkorrelMesh(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F,
                         const SkorrelParam& params_in, Eigen::MatrixXd& VV, Eigen::MatrixXi& FF)
    : vertices(V),
      faces(F),
      pair_count(0),
      face_objects(F.rows()),
      is_offending(F.rows(), false),
      offending_slot(F.rows(), -1),
      params(params_in) {
  mesh_to_triangles(V, F, triangles);

  // Degenerate faces have no plane, and the kernel's triangle tests are not
  // defined for them: report them and keep them out of the search.
  const bool shaped = V.cols() >= 3 && F.cols() >= 3;
  std::vector<Box> boxes;
  boxes.reserve(F.rows());
  for (int f = 0; f < F.rows(); ++f) {
    const char* why = nullptr;
    if (!shaped) {
      why = " is not a triangle in 3D";
    } else {
      for (int c = 0; c < 3 && !why; ++c)
        if (F(f, c) < 0 || F(f, c) >= V.rows()) why = " has a vertex index out of range";
      if (!why && (F(f, 0) == F(f, 1) || F(f, 1) == F(f, 2) || F(f, 2) == F(f, 0)))
        why = " repeats a vertex index";
      // Exact arithmetic has no infinities: GMP traps on them.
      for (int c = 0; c < 3 && !why; ++c)
        if (!V.row(F(f, c)).leftCols<3>().allFinite()) why = " has a corner that is not finite";
      if (!why && CGAL::collinear(corner(f, 0), corner(f, 1), corner(f, 2)))
        why = " has collinear corners";
    }
    if (why) {
      std::cerr << kRed << "Facet " << f << why << " and is left out of the search" << kReset
                << std::endl;
      continue;
    }
    boxes.push_back(Box(triangles[f].bbox(), triangles.begin() + f));
  }

  boost::function<void(const Box&, const Box&)> callback =
      boost::bind(&::box_intersect, this, boost::placeholders::_1, boost::placeholders::_2);
  try {
    CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), callback);
  } catch (const FirstHit&) {
    // The search ends here; what it counted so far is the result.
  }

  if (!params.skip_remeshing) remesh(VV, FF);
}

void SkorrelMesh::mesh_to_triangles(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F,
                                    Triangles& T) {
  T.reserve(F.rows());
  const bool shaped = V.cols() >= 3 && F.cols() >= 3;
  // One exact point per vertex, shared by the triangles around it: a third
  // of the memory and time of a point per corner.
  std::vector<Point_3> points(shaped ? V.rows() : 0);
  std::vector<bool> made(points.size(), false);
  for (int i = 0; i < F.rows(); ++i) {
    Point_3 p[3];
    bool valid = shaped;
    for (int c = 0; c < 3 && valid; ++c)
      valid = F(i, c) >= 0 && F(i, c) < V.rows() && V.row(F(i, c)).leftCols<3>().allFinite();
    for (int c = 0; c < 3; ++c) {
      if (!valid) {
        p[c] = Point_3(CGAL::ORIGIN);
        continue;
      }
      const int v = F(i, c);
      if (!made[v]) {
        points[v] = Point_3(V(v, 0), V(v, 1), V(v, 2));
        made[v] = true;
      }
      p[c] = points[v];
    }
    T.push_back(Triangle_3(p[0], p[1], p[2]));
  }
}

// The corners of the exact triangles are the doubles of V, so exact equality
// of two corners is equality of their rows in V.
bool SkorrelMesh::same_position(int fa, int i, int fb, int j) const {
  const int p = faces(fa, i), q = faces(fb, j);
  return vertices(p, 0) == vertices(q, 0) && vertices(p, 1) == vertices(q, 1) &&
         vertices(p, 2) == vertices(q, 2);
}

CGAL::Epick::Point_3 SkorrelMesh::corner(int f, int c) const {
  const int v = faces(f, c);
  return CGAL::Epick::Point_3(vertices(v, 0), vertices(v, 1), vertices(v, 2));
}

void SkorrelMesh::box_intersect(const Box& a, const Box& b) {
  const int fa = static_cast<int>(a.handle() - triangles.begin());
  const int fb = static_cast<int>(b.handle() - triangles.begin());
  const Triangle_3& A = *a.handle();
  const Triangle_3& B = *b.handle();

  int index_matches = 0, position_matches = 0;
  int va = 0, vb = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (faces(fa, i) == faces(fb, j)) {
        ++index_matches;
        va = i;
        vb = j;
      } else if (same_position(fa, i, fb, j)) {
        ++position_matches;
        va = i;
        vb = j;
      }
    }
  }

  const int shared = index_matches + position_matches;
  if (index_matches == 3) {
    std::cerr << kRed << "Facets " << fa << " and " << fb << " are combinatorial duplicates"
              << kReset << std::endl;
  } else if (shared == 3) {
    std::cerr << kRed << "Facets " << fa << " and " << fb << " are geometrical duplicates" << kReset
              << std::endl;
  } else if (shared == 2) {
    // A shared edge is never an intersection.
  } else if (shared == 1) {
    single_shared_vertex(A, B, fa, fb, va, vb);
  } else {
    intersect(A, B, fa, fb);
  }
}

bool SkorrelMesh::intersect(const Triangle_3& A, const Triangle_3& B, int fa, int fb) {
  // The corners are doubles, so the exact predicates of the inexact-
  // constructions kernel decide this exactly, without lazy objects.
  const CGAL::Epick::Triangle_3 a(corner(fa, 0), corner(fa, 1), corner(fa, 2));
  const CGAL::Epick::Triangle_3 b(corner(fb, 0), corner(fb, 1), corner(fb, 2));
  if (!CGAL::do_intersect(a, b)) return false;
  if (!params.skip_remeshing) {
    CGAL::Object obj(CGAL::intersection(A, B));
    face_objects[fa].push_back(obj);
    face_objects[fb].push_back(obj);
  }
  count_intersection(fa, fb);
  return true;
}

bool SkorrelMesh::single_shared_vertex(const Triangle_3& A, const Triangle_3& B, int fa, int fb,
                                       int va) {
  // The common case, no contact, is settled exactly on the doubles before
  // any lazy object is built.
  const CGAL::Epick::Triangle_3 b(corner(fb, 0), corner(fb, 1), corner(fb, 2));
  if (!CGAL::do_intersect(
          b, CGAL::Epick::Segment_3(corner(fa, (va + 1) % 3), corner(fa, (va + 2) % 3))))
    return false;
  const Segment_3 s(A.vertex((va + 1) % 3), A.vertex((va + 2) % 3));
  const auto r = CGAL::intersection(B, s);
  if (!r) return false;
  if (const Point_3* p = boost::get<Point_3>(&*r)) {
    if (!params.skip_remeshing) {
      CGAL::Object obj = CGAL::make_object(Segment_3(A.vertex(va), *p));
      face_objects[fa].push_back(obj);
      face_objects[fb].push_back(obj);
    }
    count_intersection(fa, fb);
    return true;
  }
  if (const Segment_3* q = boost::get<Segment_3>(&*r)) {
    // B meets the opposite edge of A in a segment: the faces are coplanar.
    if (!params.skip_remeshing) {
      CGAL::Object obj = CGAL::make_object(Triangle_3(A.vertex(va), q->source(), q->target()));
      face_objects[fa].push_back(obj);
      face_objects[fb].push_back(obj);
    }
    count_intersection(fa, fb);
    std::cerr << kRed << "Coplanar at: " << fa << " & " << fb << "." << kReset << std::endl;
    return true;
  }
  return false;
}

bool SkorrelMesh::single_shared_vertex(const Triangle_3& A, const Triangle_3& B, int fa, int fb,
                                       int va, int vb) {
  if (single_shared_vertex(A, B, fa, fb, va)) return true;
  return single_shared_vertex(B, A, fb, fa, vb);
}

void SkorrelMesh::count_intersection(int fa, int fb) {
  mark_offensive(fa);
  mark_offensive(fb);
  ++pair_count;
  if (params.stop_at_first_hit && pair_count > 0) throw FirstHit();
}

void SkorrelMesh::mark_offensive(int f) {
  pair_list.push_back(f);
  if (is_offending[f]) return;
  is_offending[f] = true;
  offending_slot[f] = static_cast<int>(offending_faces.size());
  offending_faces.push_back(f);
  for (int k = 0; k < 3; ++k)
    edge_faces[edge_key(faces(f, (k + 1) % 3), faces(f, (k + 2) % 3))].push_back(f);
}

namespace {

// A zero-length constraint is just its point.
void constrain(SkorrelMesh::CDT& cdt, const SkorrelMesh::Point_2& a,
               const SkorrelMesh::Point_2& b) {
  if (a == b)
    cdt.insert(a);
  else
    cdt.insert_constraint(a, b);
}

}  // namespace

void SkorrelMesh::projected_delaunay(const Triangle_3& A, const ObjectList& objects, CDT& cdt) {
  projected_delaunay(A, objects, cdt, nullptr);
}

void SkorrelMesh::projected_delaunay(const Triangle_3& A, const ObjectList& objects, CDT& cdt,
                                     Images* images) {
  const Plane_3 P(A.vertex(0), A.vertex(1), A.vertex(2));
  const CDT::Vertex_handle h0 = cdt.insert(P.to_2d(A.vertex(0)));
  const CDT::Vertex_handle h1 = cdt.insert(P.to_2d(A.vertex(1)));
  const CDT::Vertex_handle h2 = cdt.insert(P.to_2d(A.vertex(2)));
  cdt.insert_constraint(h1, h2);
  cdt.insert_constraint(h2, h0);
  cdt.insert_constraint(h0, h1);

  auto project = [&](const Point_3& q) {
    const Point_2 p = P.to_2d(q);
    if (images) images->emplace_back(p, q);
    return p;
  };
  for (const CGAL::Object& obj : objects) {
    if (const Point_3* q = CGAL::object_cast<Point_3>(&obj)) {
      cdt.insert(project(*q));
    } else if (const Segment_3* s = CGAL::object_cast<Segment_3>(&obj)) {
      constrain(cdt, project(s->source()), project(s->target()));
    } else if (const Triangle_3* t = CGAL::object_cast<Triangle_3>(&obj)) {
      for (int k = 0; k < 3; ++k)
        constrain(cdt, project(t->vertex(k)), project(t->vertex((k + 1) % 3)));
    } else if (const std::vector<Point_3>* poly = CGAL::object_cast<std::vector<Point_3>>(&obj)) {
      // Coplanar overlap: imprint the outline of the shared polygon.
      const std::size_t n = poly->size();
      for (std::size_t k = 0; k < n; ++k)
        constrain(cdt, project((*poly)[k]), project((*poly)[(k + 1) % n]));
    } else {
      std::cerr << "Skipping an intersection piece of unknown kind." << std::endl;
    }
  }
}

namespace {

typedef std::pair<SkorrelMesh::Point_3, int> NumberedPosition;

// The exact lexicographic order of the positions, which a PositionIndex is
// sorted by.
bool position_less(const NumberedPosition& a, const NumberedPosition& b) {
  return CGAL::lexicographically_xyz_smaller(a.first, b.first);
}

// In an index sorted by position_less, the number of the vertex at exactly p,
// or -1. A triangulation holds at most one vertex at a point, so this finds
// the same vertex as a scan in iteration order would, with O(log n) exact
// comparisons instead of n.
int find_position(const std::vector<NumberedPosition>& index, const SkorrelMesh::Point_3& p) {
  const auto it = std::lower_bound(index.begin(), index.end(), p,
                                   [](const NumberedPosition& w, const SkorrelMesh::Point_3& q) {
                                     return CGAL::lexicographically_xyz_smaller(w.first, q);
                                   });
  return it != index.end() && it->first == p ? it->second : -1;
}

// The 3D piece points projected into one triangulation, keyed by the
// identity of their 2D images and sorted by it: a vertex found here needs no
// lifting back out of the plane.
typedef std::vector<std::pair<std::ptrdiff_t, const SkorrelMesh::Point_3*>> PiecePoints;

// The piece point whose image is the very object q (not merely an equal
// value), or null: q is then a crossing of constraints made by the
// triangulation.
const SkorrelMesh::Point_3* find_piece_point(const PiecePoints& piece_points,
                                             const SkorrelMesh::Point_2& q) {
  const auto known =
      std::lower_bound(piece_points.begin(), piece_points.end(),
                       std::make_pair(q.id(), static_cast<const SkorrelMesh::Point_3*>(nullptr)));
  return known != piece_points.end() && known->first == q.id() ? known->second : nullptr;
}

}  // namespace

void SkorrelMesh::remesh(Eigen::MatrixXd& VV, Eigen::MatrixXi& FF) {
  if (vertices.cols() < 3 || faces.cols() < 3) {
    // Nothing took part in the search.
    VV = vertices;
    FF = faces;
    return;
  }
  const int n_offending = static_cast<int>(offending_faces.size());
  const std::vector<int> last_reader = index_last_readers();
  // By slot, the index of a finished face for as long as a later face will
  // search it; empty otherwise.
  std::vector<PositionIndex> numbered(n_offending);
  // Rounded as soon as they are numbered, so that no exact value is kept
  // longer than the index needs it; three per new vertex, three per new
  // triangle in slot order.
  std::vector<double> new_points;
  std::vector<int> new_faces;

  for (int i = 0; i < n_offending; ++i) {
    const int o = offending_faces[i];
    // Each triangulation lives only while its face is numbered: later faces
    // search the index, never the triangulation.
    CDT cdt;
    Images images;
    projected_delaunay(triangles[o], face_objects[o], cdt, &images);
    const FacesAcross across = faces_across(o);
    VertexNumbers number =
        number_vertices(i, cdt, images, across, last_reader[i] > i, numbered, new_points);
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
      for (int c = 0; c < 3; ++c) new_faces.push_back(number[&*f->vertex(c)]);
    release_indexes(i, across, last_reader, numbered);
  }

  assemble(new_points, new_faces, VV, FF);
}

std::vector<int> SkorrelMesh::index_last_readers() const {
  std::vector<int> last_reader(offending_faces.size(), -1);
  for (const auto& e : edge_faces) {
    int latest = -1;
    for (const int g : e.second) latest = std::max(latest, offending_slot[g]);
    for (const int g : e.second) {
      int& reader = last_reader[offending_slot[g]];
      reader = std::max(reader, latest);
    }
  }
  return last_reader;
}

SkorrelMesh::FacesAcross SkorrelMesh::faces_across(int o) const {
  FacesAcross across;
  for (int k = 0; k < 3; ++k)
    across[k] = &edge_faces.at(edge_key(faces(o, (k + 1) % 3), faces(o, (k + 2) % 3)));
  return across;
}

SkorrelMesh::VertexNumbers SkorrelMesh::number_vertices(int i, const CDT& cdt, const Images& images,
                                                        const FacesAcross& across, bool searched,
                                                        std::vector<PositionIndex>& numbered,
                                                        std::vector<double>& new_points) const {
  const int o = offending_faces[i];
  const Triangle_3& T = triangles[o];
  const int n_vertices = static_cast<int>(vertices.rows());
  const Plane_3 plane(T.vertex(0), T.vertex(1), T.vertex(2));
  // A vertex holding a projected piece point (not one made where two
  // constraints cross) lies exactly at that piece point, the pieces being in
  // the face's plane: this spares lifting it back and evaluating the lift
  // exactly to round it. `images` keeps the 2D points alive, so no other
  // point can take their identity.
  PiecePoints piece_points;
  piece_points.reserve(images.size());
  for (const auto& image : images) piece_points.emplace_back(image.first.id(), &image.second);
  std::sort(piece_points.begin(), piece_points.end());

  PositionIndex index;
  if (searched) index.reserve(cdt.number_of_vertices());
  VertexNumbers number;
  number.reserve(cdt.number_of_vertices());
  int j = 0;
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v, ++j) {
    int id = -1;
    if (j < 3) {
      // The corners went in first into an empty triangulation.
#ifdef VORL_INVARIANTS
      if (!(v->point() == plane.to_2d(T.vertex(j)))) {
        std::cerr << "SkorrelMesh: vertex " << j << " of the triangulation of face " << o
                  << " is not its corner " << j << std::endl;
        std::abort();
      }
#endif
      id = faces(o, j);
      // The corner lies on the plane, so it is its own lift.
      if (searched) index.emplace_back(T.vertex(j), id);
    } else {
      const Point_3* piece = find_piece_point(piece_points, v->point());
      const Point_3 p = piece ? *piece : plane.to_3d(v->point());
#ifdef VORL_INVARIANTS
      if (piece && !(plane.to_3d(v->point()) == p)) {
        std::cerr << "SkorrelMesh: vertex " << j << " of the triangulation of face " << o
                  << " is not where its point was projected from" << std::endl;
        std::abort();
      }
#endif
      id = reused_number(o, p, across, numbered);
      if (id < 0) {
        id = n_vertices + static_cast<int>(new_points.size() / 3);
        append_rounded(p, new_points);
      }
      if (searched) index.emplace_back(p, id);
    }
    number[&*v] = id;
  }
  if (searched) {
    std::sort(index.begin(), index.end(), position_less);
    numbered[i].swap(index);
  }
  return number;
}

int SkorrelMesh::reused_number(int o, const Point_3& p, const FacesAcross& across,
                               const std::vector<PositionIndex>& numbered) const {
  for (int k = 0; k < 3; ++k)
    for (const int g : *across[k]) {
      if (g == o) continue;
      const int id = find_position(numbered[offending_slot[g]], p);
      if (id >= 0) return id;
    }
  return -1;
}

void SkorrelMesh::release_indexes(int i, const FacesAcross& across,
                                  const std::vector<int>& last_reader,
                                  std::vector<PositionIndex>& numbered) const {
  for (int k = 0; k < 3; ++k)
    for (const int g : *across[k]) {
      const int s = offending_slot[g];
      if (s < i && last_reader[s] == i) PositionIndex().swap(numbered[s]);
    }
}

void SkorrelMesh::assemble(const std::vector<double>& new_points, const std::vector<int>& new_faces,
                           Eigen::MatrixXd& VV, Eigen::MatrixXi& FF) const {
  const int n_vertices = static_cast<int>(vertices.rows());
  const int n_faces = static_cast<int>(faces.rows());
  const int n_offending = static_cast<int>(offending_faces.size());
  const int n_new_faces = static_cast<int>(new_faces.size() / 3);
  FF.resize(n_faces - n_offending + n_new_faces, 3);
  int r = 0;
  for (int f = 0; f < n_faces; ++f)
    if (!is_offending[f]) FF.row(r++) = faces.row(f).head<3>();
  for (int t = 0; t < n_new_faces; ++t, ++r)
    for (int c = 0; c < 3; ++c) FF(r, c) = new_faces[3 * t + c];

  const int n_new_points = static_cast<int>(new_points.size() / 3);
  VV.resize(n_vertices + n_new_points, 3);
  VV.topRows(n_vertices) = vertices.leftCols<3>();
  for (int k = 0; k < n_new_points; ++k)
    for (int c = 0; c < 3; ++c) VV(n_vertices + k, c) = new_points[3 * k + c];
}
