#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/math/transf.h"
#include "math/geometry/vectors/vector_2d.h"

/// A body of planes, cylinders, cones and spheres, described twice: as the text of a model for the library, and in
/// closed form for shooting rays at.
struct KnownShape {
  /// The part of the surface x² w.x + y² w.y + z² w.z + p·linear + constant = 0 that `holds` accepts.
  struct Patch {
    NOXvector weights;
    NOXvector linear;
    double constant;
    std::function<bool(const NOXposition&)> holds;
  };

  struct Hit {
    double distance;
    double cosine;  ///< Between the ray and the normal, without its sign.
    /// About how far the ray's start lies from the hit's whole surface, and the cosine there as above: a ray that
    /// starts on the surface and along it has both near 0.
    double startsOffBy;
    double startCosine;
    bool isCurved;  ///< Whether the hit's surface is other than a plane.
  };

  KnownShape Placed(const NOXtransf& motion) const { return {text, patches, placement * motion}; }

  /// Where the whole line through `from` meets the faces.
  std::vector<Hit> Hits(const NOXposition& from, const NOXunit_vector& direction) const;

  /// The nearest point of a curved surface of the shape to `point`, if one lies within `reach` and `direction` runs
  /// along that surface there, at a cosine with its normal below `alongCosine`.
  std::optional<NOXposition> OnCurvedSurface(const NOXposition& point, const NOXunit_vector& direction, double reach,
                                             double alongCosine) const;

  std::string text;
  std::vector<Patch> patches;
  NOXtransf placement;
};

/// A corner of a profile, and the side from it to the next.
struct Corner {
  double x;
  double y;
  /// On a prism, the tangent of a quarter of the side's angle of arc; positive turns left. On a turned part any value
  /// but 0 makes the side a sphere.
  double bulge = 0;
};
using Profile = std::vector<Corner>;

/// Counter-clockwise, or clockwise for a negative radius.
Profile Circle(double x, double y, double radius);
Profile Rectangle(double width, double depth);

/// From z = 0 to `height`. The outer profile comes first and runs counter-clockwise; holes run clockwise.
KnownShape Prism(const std::vector<Profile>& profiles, double height);
/// A sheet in the plane z = 0.
KnownShape Plate(const std::vector<Profile>& profiles);

/// A profile of (radius, z), counter-clockwise, turned about the z axis. That of a solid is closed by a last side, or
/// by the axis.
KnownShape Turned(const Profile& profile, bool solid = true);

/// Each face lists its corners counter-clockwise as seen from outside, and is convex.
KnownShape Polyhedron(const std::vector<NOXposition>& corners, const std::vector<std::vector<int>>& faces,
                      bool solid = true);
