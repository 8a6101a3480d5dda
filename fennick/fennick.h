// Small-triangle collapse.
#pragma once

#include <Eigen/Core>

// Removes every triangle whose doubled area is below 2 * eps * diag^2 (diag:
// the bounding-box diagonal of V), pass after pass until a pass finds none.
// A pass redirects, for each small face in order, the vertex where its
// shortest and middle edges meet onto the image of the vertex where its
// shortest and longest edges meet, rewrites every face through that map once,
// and keeps, in input order, the rows that hold no index twice. Faces whose
// doubled area is NaN are never small; eps <= 0 or NaN collapses nothing.
//
// Lengths, areas and the diagonal are measured on the first three columns of
// V (x, y, z; a V of two columns is planar): further columns, such as the
// colour an OBJ file may give each vertex, take no part.
//
// V is never changed and no vertex is added or removed: FF indexes the same
// V. FF has F's column count; with more than three columns only the first
// three corners are measured and collapsed, every column is remapped, and a
// row is dropped when any two entries coincide. With fewer than three
// columns nothing is measured: the rows holding a repeated index are dropped.
// Every index of F must lie in 0..#V-1. FF may be the same object as F.
// Cost per pass: linear in #V + #F; at most #V + 2 passes.
void fennick(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double eps, Eigen::MatrixXi& FF);

// Whether V gives the collapse a usable size: false when the bounding-box
// diagonal that fennick() measures (on V's first three columns), or its
// square, is not finite. An infinite or overflowing coordinate makes it so,
// whether a face uses its vertex or not, and so does a NaN in the first row
// (the extremes pass over a later NaN). Against such a diagonal every face
// of finite area would count as small and go, so the programs refuse the
// mesh.
bool fennick_diagonal_is_finite(const Eigen::MatrixXd& V);

// One pass of the above, measured on V's first three columns as above: FF
// gets F's rewritten rows without repeated indices; returns the number of
// faces found small (0 ends the repetition).
// FF must be a different object from F. Exposed for the benchmark's pass
// count.
long fennick_pass(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double eps,
                  Eigen::MatrixXi& FF);
