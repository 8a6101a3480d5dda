// Options of the self-intersection search and repair.
#pragma once

struct SkorrelParam {
  // Count the intersecting pairs only: no pieces are built, no faces are
  // re-triangulated, and the output mesh is left as the caller passed it.
  bool skip_remeshing = false;
  // End the pair search once one pair has been counted.
  bool stop_at_first_hit = false;
};
