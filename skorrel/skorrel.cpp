/*
 * Does all the geometry in one constructor call, then unrolls the flat pair list into IF.
 */
#include "skorrel/skorrel.h"

#include "skorrel/SkorrelMesh.h"

void skorrel(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const SkorrelParam& params,
             Eigen::MatrixXd& VV, Eigen::MatrixXi& FF, Eigen::MatrixXi& IF) {
  const SkorrelMesh mesh(V, F, params, VV, FF);
  IF.resize(mesh.pair_count, 2);
  auto it = mesh.pair_list.begin();
  for (int r = 0; r < mesh.pair_count; ++r) {
    // Entries 4, 9, 2, 7 become rows (4, 9) and (2, 7).
    IF(r, 0) = *it++;
    IF(r, 1) = *it++;
  }
}
