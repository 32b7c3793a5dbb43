#pragma once

#include <cstdio>

#include "PublicInterfaces/export.h"
#include "host/services/lists.h"
#include "host/services/outcome.h"

class BODY;
class EDGE;
class FACE;
class LOOP;

/// How the surface of a face closes on itself, which decides how the face is cut open.
enum class tavik_topology_type {
  kOpen = 0,
  kTorus = 1,          ///< Closed in both directions.
  kSphereClosedV = 2,  ///< Closed in v, with a pole at an end of u.
  kSphereClosedU = 3,
  kConeClosedU = 4,  ///< Closed in u; an analytic cone may have an apex.
  kConeClosedV = 5,
  kOther = 6,  ///< Left as it is.
};

/// Prepares kernel bodies for the engine, which can only project faces that are open in their parameter plane.
/// All of this changes the caller's model for good. Where a body is asked for, a single face will do too: it stands
/// for itself and for all that was split off it.
class TAVIK_EXPORT Tavik_Utils {
 public:
  /// Applies the body's transform to its geometry; then `split_tavik_faces` unless the option "tavik_skip_split" is
  /// on, and `remove_bad_faces` if "tavik_remove_bad_faces" is. A second time changes nothing. Null succeeds.
  static outcome PreProcessBody(ENTITY* body);

  /// Cuts closed faces open, marks the cuts hidden, and completes and checks all pcurves. A face that cannot be cut
  /// stays as it is. The one closed edge of a disc is split in two.
  static void split_tavik_faces(ENTITY* body);
  /// Removes the faces that have an edge whose range is a single parameter. Answers true.
  static bool remove_bad_faces(ENTITY* body);

  /// Looks for gaps between consecutive pcurves on a periodic surface. With `fix`, a pcurve that lies in the wrong
  /// period is shifted; other gaps give the warning DETECT_PCURVE_TROUBLE. Answers true.
  static bool examine_face_pcurves(FACE* face, bool fix);
  /// Whether at least one coedge has no pcurve.
  static bool has_no_pcurves(const FACE* face);
  /// Gives a pcurve to each coedge of the face that has none, through the kernel's `sg_add_pcurves_to_entity`, which
  /// splits an edge that passes through a pole there first. Answers true.
  static bool add_pcurves_to_face(FACE* face);
  /// Writes a Scheme script that draws the parameter plane and the pcurves. False without a file.
  static bool draw_face_pcurves(FACE* face, std::FILE* file);

  /// Adds the face and every face that was split off it.
  static void sg_get_all_split_faces(FACE* face, ENTITY_LIST& pieces);
  /// Puts an `ATTRIB_HIDDEN` on each edge that runs between the pieces and is no part of an edge from before.
  static void mark_split_edges_as_hidden(const ENTITY_LIST& pieces, const ENTITY_LIST& edgesBefore);
  /// Whether the edge has an `ATTRIB_HIDDEN`.
  static bool edge_is_hidden(const EDGE* edge);

  /// Null when there is none.
  static BODY* BodyOfEdge(const EDGE* edge);
  /// The body of an edge, vertex, coedge, loop, face, wire, shell, lump or body; null for anything else.
  static BODY* BodyOfEntity(ENTITY* entity);

  static tavik_topology_type tavik_get_topology_type(const FACE* face);

  // The splitters pass over a cut that fails, and mark nothing hidden. They need the kernel's option "annotations".

  /// Cut along two opposite meridians, and answer true.
  static bool split_sphere_v_closed(FACE* face);
  static bool split_sphere_u_closed(FACE* face);
  /// Cut a face whose periphery covers half a period or crosses the seam, and answer whether it does.
  static bool split_cone_v_closed(FACE* face, LOOP* periphery);
  static bool split_cone_u_closed(FACE* face, LOOP* periphery);
  /// Cuts each direction in which the face closes on itself, adds the pieces, and answers whether it cut.
  static bool split_torus(FACE* face, ENTITY_LIST& pieces);
};
