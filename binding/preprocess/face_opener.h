#pragma once

#include <vector>

#include "PublicInterfaces/tavik_utils.h"
#include "host/math/parameters.h"

/// Cuts one face that closes on itself into pieces that do not, and keeps track of them through the kernel's split
/// annotations. A cut that fails is undone and passed over.
class FaceOpener {
 public:
  explicit FaceOpener(FACE* face);

  /// The face and all that this opener has split off it; not what was split off earlier.
  std::vector<FACE*> pieces() const;
  bool has_cut() const { return hasCut_; }

  /// Cuts a face that was swept along a helix, or that winds round over itself as such a face does, into short
  /// stretches. Does nothing to any other.
  void cut_helical_sweep();
  /// Makes the cuts that the face's topology type asks for.
  void open();

  /// `around` is the parameter in which the surface is closed. `open_cone` answers whether a cut was called for.
  void open_sphere(par_axis around);
  bool open_cone(par_axis around, const LOOP* periphery);
  void open_torus();

 private:
  template <class Split>
  bool attempt(const Split& split);
  void cut_into_turns(par_axis axis, double turns);
  void cut_pieces_at(par_axis axis, double value);
  void halve(FACE* piece, par_axis axis);
  void halve_pieces(par_axis axis);
  void halve_pieces_that_close(par_axis axis);
  void open_sphere_for_version(par_axis around);
  void open_cone_or_band(par_axis around);

  FACE* face_;
  ENTITY_LIST earlierPieces_;
  bool hasCut_ = false;
};

/// The face's last loop that is a periphery, or null.
LOOP* find_periphery(const FACE* face);
bool is_spline_face(const FACE* face);
