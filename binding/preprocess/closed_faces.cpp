// The classification of faces, and the splitters as they are offered to callers.

#include "PublicInterfaces/tavik_utils.h"
#include "binding/preprocess/face_opener.h"
#include "host/topology/face.h"

namespace {

// A singular end is a side of the parameter range that shrinks to a point, as at a sphere's pole.
// One such end is enough.
bool has_singular_end(const surface& shape, par_axis axis) {
  const NOXinterval range = shape.param_range()[axis];
  return shape.singular(axis, range.start_pt()) || shape.singular(axis, range.end_pt());
}

tavik_topology_type classify_spline(const surface& shape) {
  using enum tavik_topology_type;
  const bool poleInU = has_singular_end(shape, par_axis::kU);
  const bool poleInV = has_singular_end(shape, par_axis::kV);
  // Equal means closed in both directions or in neither; a pole then rules out both the torus and
  // the open sheet.
  if (shape.closed_u() == shape.closed_v()) {
    if (poleInU || poleInV) return kOther;
    return shape.closed_u() ? kTorus : kOpen;
  }
  if (!poleInU && !poleInV) return shape.closed_u() ? kConeClosedU : kConeClosedV;
  // Exactly one direction is closed here, and a sphere needs its pole at an end of the other one:
  // closed in u with a pole in v gives kSphereClosedU, with a pole only in u kOther.
  if (shape.closed_u()) return poleInV ? kSphereClosedU : kOther;
  return poleInU ? kSphereClosedV : kOther;
}

}  // namespace

tavik_topology_type Tavik_Utils::tavik_get_topology_type(const FACE* face) {
  using enum tavik_topology_type;
  if (!face->geometry()) return kOther;
  const surface& shape = face->geometry()->equation();
  switch (shape.type()) {
    case surface_type::kPlane:
      return kOpen;
    case surface_type::kCone:
      return shape.closed_v() ? kConeClosedV : kConeClosedU;
    case surface_type::kSphere:
      return kSphereClosedV;
    case surface_type::kTorus:
      return kTorus;
    case surface_type::kSpline:
      return classify_spline(shape);
  }
  return kOther;
}

// True does not tell whether a cut was made, unlike the answer of split_torus.
bool Tavik_Utils::split_sphere_v_closed(FACE* face) {
  FaceOpener(face).open_sphere(par_axis::kV);
  return true;
}

bool Tavik_Utils::split_sphere_u_closed(FACE* face) {
  FaceOpener(face).open_sphere(par_axis::kU);
  return true;
}

bool Tavik_Utils::split_cone_v_closed(FACE* face, LOOP* periphery) {
  return FaceOpener(face).open_cone(par_axis::kV, periphery);
}

bool Tavik_Utils::split_cone_u_closed(FACE* face, LOOP* periphery) {
  return FaceOpener(face).open_cone(par_axis::kU, periphery);
}

bool Tavik_Utils::split_torus(FACE* face, ENTITY_LIST& pieces) {
  FaceOpener opener(face);
  opener.open_torus();
  // The pieces are gathered after the opening, and also when nothing was cut.
  sg_get_all_split_faces(face, pieces);
  return opener.has_cut();
}
