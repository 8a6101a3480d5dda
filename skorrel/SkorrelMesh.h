// Exact self-intersection search and per-face re-triangulation.
//
// This header pulls in CGAL; only the translation units that build the
// search include it. Everything else goes through skorrel.h.
#pragma once

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Object.h>
#include <CGAL/box_intersection_d.h>

#include <Eigen/Core>
#include <array>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "skorrel/SkorrelParam.h"

// All the work happens in the constructor: the box-filtered pair search,
// then (unless params.skip_remeshing) the re-triangulation of every face that
// took part in a pair, which fills VV and FF. The object keeps references to
// V and F, so both must outlive it.
//
// V is #V x 3 or wider: only its first three columns (x, y, z) are read,
// and VV has three. F is #F x 3. With fewer than three columns in either,
// every face is reported and left out, and the re-triangulation copies V and
// F to VV and FF as they are. Faces with an index out of range, a repeated
// index, a corner that is not finite or collinear corners are reported on
// standard error and left out of the search; they never become offending.
//
// The re-triangulation holds one face's triangulation at a time; a new vertex
// looks for a vertex to reuse in the faces across its face's edges at a cost
// of O(log n) exact comparisons per face, n that face's vertex count.
class SkorrelMesh {
 public:
  typedef CGAL::Epeck Kernel;
  typedef Kernel::Point_3 Point_3;
  typedef Kernel::Segment_3 Segment_3;
  typedef Kernel::Triangle_3 Triangle_3;
  typedef Kernel::Plane_3 Plane_3;
  typedef Kernel::Point_2 Point_2;
  typedef std::vector<Triangle_3> Triangles;
  typedef Triangles::iterator TrianglesIterator;
  typedef CGAL::Box_intersection_d::Box_with_handle_d<double, 3, TrianglesIterator,
                                                      CGAL::Box_intersection_d::ID_FROM_HANDLE>
      Box;
  typedef std::list<CGAL::Object> ObjectList;
  typedef CGAL::Triangulation_vertex_base_2<Kernel> CDTVertexBase;
  typedef CGAL::Constrained_triangulation_face_base_2<Kernel> CDTFaceBase;
  typedef CGAL::Triangulation_data_structure_2<CDTVertexBase, CDTFaceBase> CDTDataStructure;
  typedef CGAL::Constrained_Delaunay_triangulation_2<Kernel, CDTDataStructure,
                                                     CGAL::Exact_intersections_tag>
      CDTBase;
  typedef CGAL::Constrained_triangulation_plus_2<CDTBase> CDT;
  typedef std::pair<int, int> EdgeKey;

  const Eigen::MatrixXd& vertices;
  const Eigen::MatrixXi& faces;
  // Number of intersecting pairs counted so far.
  int pair_count;
  // Per face, the pieces in which other faces meet it, in the order found.
  // A piece found for a pair is one shared value in the lists of both faces.
  std::vector<ObjectList> face_objects;
  // One exact triangle per face, in face order.
  Triangles triangles;
  // Two entries per counted pair, in counting order.
  std::list<int> pair_list;
  std::vector<bool> is_offending;
  // -1, or the face's position in offending_faces.
  std::vector<int> offending_slot;
  // Faces of counted pairs, in the order of their first marking.
  std::vector<int> offending_faces;
  // (smaller, larger) vertex index of an edge of an offending face -> the
  // offending faces with that edge, in marking order.
  std::map<EdgeKey, std::list<int>> edge_faces;
  SkorrelParam params;

  SkorrelMesh(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const SkorrelParam& params,
              Eigen::MatrixXd& VV, Eigen::MatrixXi& FF);

  // Appends one exact triangle per row of F to T. A row that does not index
  // into V, has a corner with an infinite or NaN coordinate (or an F or V of
  // fewer than 3 columns) gives a triangle with all corners at the origin, so
  // that T stays aligned with F.
  static void mesh_to_triangles(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, Triangles& T);

  // Handles one pair of overlapping boxes: counts shared corners and picks
  // the test for the pair.
  void box_intersect(const Box& a, const Box& b);
  // Two faces that share no corner.
  bool intersect(const Triangle_3& A, const Triangle_3& B, int fa, int fb);
  // Two faces sharing exactly corner va of A: does the edge of A opposite va
  // meet B?
  bool single_shared_vertex(const Triangle_3& A, const Triangle_3& B, int fa, int fb, int va);
  // Tries A against B, then B against A (the pair is then counted as
  // (fb, fa)).
  bool single_shared_vertex(const Triangle_3& A, const Triangle_3& B, int fa, int fb, int va,
                            int vb);
  // Counts one pair. With params.stop_at_first_hit it then ends the pair
  // search by throwing a type of its own, which the constructor catches.
  void count_intersection(int fa, int fb);
  void mark_offensive(int f);

  // Inserts the face A, projected into its own plane, and its pieces into the
  // empty triangulation cdt: corners first, then A's edges as constraints,
  // then every piece's points and edges.
  void projected_delaunay(const Triangle_3& A, const ObjectList& objects, CDT& cdt);

 private:
  // 2D points inserted into a triangulation, each with the 3D point it is
  // the projection of.
  typedef std::vector<std::pair<Point_2, Point_3>> Images;
  // A finished triangulation's vertices as (exact 3D position, output
  // number), sorted by the exact lexicographic order of the positions.
  typedef std::vector<std::pair<Point_3, int>> PositionIndex;
  // The lists of edge_faces under an offending face's edges, entry k under
  // the edge opposite corner k.
  typedef std::array<const std::list<int>*, 3> FacesAcross;
  // The output vertex number of each finite vertex of a triangulation.
  typedef std::unordered_map<const CDT::Vertex*, int> VertexNumbers;
  // projected_delaunay, also listing in *images (unless null) every piece
  // point it projects.
  void projected_delaunay(const Triangle_3& A, const ObjectList& objects, CDT& cdt, Images* images);
  // Whether corner i of face fa and corner j of face fb are the same point.
  bool same_position(int fa, int i, int fb, int j) const;
  // Corner c of face f as the doubles it was built from. The exact
  // predicates give the same answers on these as on the lazy triangles, at a
  // fraction of the cost; intersect() and single_shared_vertex() therefore
  // expect A and B to be the triangles of fa and fb.
  CGAL::Epick::Point_3 corner(int f, int c) const;
  // Second stage: re-triangulates the offending faces one at a time, in
  // slot order, and assembles VV, FF from the steps below. V or F of fewer
  // than three columns are copied to VV, FF unchanged.
  void remesh(Eigen::MatrixXd& VV, Eigen::MatrixXi& FF);
  // Per slot, the latest slot among the offending faces that share an edge
  // with that slot's face, itself included. Only later faces search a
  // face's index, so it is built only if this reader comes after the face,
  // and can be dropped once the reader is numbered.
  std::vector<int> index_last_readers() const;
  // The faces across the edges of offending face o (o among them).
  FacesAcross faces_across(int o) const;
  // Numbers the finite vertices of cdt, which projected_delaunay has filled
  // with the face in slot i and its pieces, listing their points in images.
  // Corners 0, 1, 2 keep their input indices. Any other vertex takes the
  // number of the vertex at exactly its position in the index of a face
  // across, or else the next new number, its position rounded toward zero
  // onto new_points. When searched, the face's own index is left in
  // numbered[i] for the faces after it.
  VertexNumbers number_vertices(int i, const CDT& cdt, const Images& images,
                                const FacesAcross& across, bool searched,
                                std::vector<PositionIndex>& numbered,
                                std::vector<double>& new_points) const;
  // The number of the vertex at exactly p in the index of a face across one
  // of o's edges, other than o: the first that has one, edge by edge and in
  // marking order; -1 if none has. Only such faces can hold the same point.
  int reused_number(int o, const Point_3& p, const FacesAcross& across,
                    const std::vector<PositionIndex>& numbered) const;
  // Frees the indexes of the faces before slot i across its edges whose last
  // reader is slot i: no face searches them any more.
  void release_indexes(int i, const FacesAcross& across, const std::vector<int>& last_reader,
                       std::vector<PositionIndex>& numbered) const;
  // FF: the faces of F that are not offending, in their order, then
  // new_faces (three indices per triangle); VV: the first three columns of
  // V, then new_points (three coordinates per vertex).
  void assemble(const std::vector<double>& new_points, const std::vector<int>& new_faces,
                Eigen::MatrixXd& VV, Eigen::MatrixXi& FF) const;
};
