/*
 * Draws shapes, scenes and cameras from a single engine. Each draw moves the engine on, so the
 * scenes depend on the seed and on the order of the calls, and one more draw anywhere changes what
 * follows it. The shape methods bound their random sizes to keep outlines from crossing
 * themselves; the scene methods then place such shapes in cells, on a lattice, along an axis or in
 * a row.
 */
#include "tests/hlr/motor/random_scenes.h"

NOXunit_vector RandomScenes::Direction() {
  // Bands of equal height on a sphere have equal area, so an even z spreads the directions evenly
  // and does not crowd them at the poles. The root is the radius of the circle at that height: 0.8
  // for z = 0.6.
  const double z = Number(-1, 1);
  const double azimuth = Number(0, kTwoPi);
  return {std::sqrt(1 - z * z) * std::cos(azimuth), std::sqrt(1 - z * z) * std::sin(azimuth), z};
}

NOXMABHLRCamera RandomScenes::Camera(ProjectionKind kind) {
  const double distance = Number(150, 400);
  const NOXvector eye = distance * Direction();
  return {{eye.x(), eye.y(), eye.z()}, {0, 0, 0}, kind};
}

KnownShape RandomScenes::CrystalShape(bool solid) {
  const int rings = Whole(1, 4);
  const int around = Whole(4, 7);
  std::vector<NOXposition> corners = {{0, 0, -Number(10, 50)}};
  for (int i = 0; i < rings * around; ++i) {
    const int ring = i / around;
    // The angle is counted from the bottom and stays clear of 0 and pi, so no ring falls on a tip:
    // three rings stand at 45, 90 and 135 degrees.
    const double polar = kPi * (ring + 1) / (rings + 1);
    const double azimuth = kTwoPi * (i % around) / around;
    const NOXvector outwards(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                             -std::cos(polar));
    // Only the distance from the origin varies, not the direction, so the surface can fold in and
    // out without cutting through itself.
    corners.emplace_back(Number(10, 50) * outwards);
  }
  if (solid) corners.emplace_back(0, 0, Number(10, 50));

  // Corner 0 is the bottom tip, so the rings start at 1. Places wrap round: with 5 around, at(1,
  // 5) is 6, the same as at(1, 0). In a solid at(rings, 0) is the top tip, one past the last ring.
  const auto at = [&](int ring, int place) { return 1 + ring * around + place % around; };
  std::vector<std::vector<int>> faces;
  for (int i = 0; i < around; ++i) {
    faces.push_back({0, at(0, i + 1), at(0, i)});
    if (solid) faces.push_back({at(rings, 0), at(rings - 1, i), at(rings - 1, i + 1)});
    for (int ring = 1; ring < rings; ++ring) {
      // Four corners at random distances seldom share a plane, so each patch between two rings is
      // split along a diagonal into two triangles.
      faces.push_back({at(ring - 1, i), at(ring - 1, i + 1), at(ring, i + 1)});
      faces.push_back({at(ring - 1, i), at(ring, i + 1), at(ring, i)});
    }
  }
  return Polyhedron(corners, faces, solid);
}

KnownShape RandomScenes::PrismShape() {
  std::vector<Profile> profiles(1);
  for (int i = 0, count = Whole(6, 10); i < count; ++i) {
    const double radius = Number(28, 45);
    // Two draws decide: half the sides are straight, a quarter get a positive bulge and a quarter
    // a negative one.
    const double bulge = Chance(0.5) ? 0 : Chance(0.5) ? Number(0.1, 0.45) : -Number(0.05, 0.25);
    profiles[0].push_back({radius * std::cos(kTwoPi * i / count), radius * std::sin(kTwoPi * i / count), bulge});
  }
  // The centres are at least 18 apart and the radii below 8.9, so the holes cannot meet. They
  // reach at most about 18.4 from the axis, while the corners of the outline begin at 28.
  for (const double x : {-9.0, 9.0}) {
    if (Chance(0.6)) profiles.push_back(Circle(x, Number(-3, 3), -Number(1, 8.9)));
  }
  const double height = Chance(0.3) ? Number(0.2, 2) : Number(2, 40);
  return Prism(profiles, height).Placed(translate_transf({0, 0, -height / 2}));
}

KnownShape RandomScenes::TurnedShape(bool solid) {
  // The outside climbs at radii above 15, and any bore comes down below that.
  const auto wall = [&](double least, double most, bool mayBulge) {
    Profile corners = {{Number(least, most), -30}};
    for (double z = -30; z < 30;) {
      if (z > -30 && Chance(0.5)) corners.push_back({Number(least, most), z});
      // From 10 or below, a step of less than 20 cannot pass 30; from above 10 the wall goes
      // straight to 30. So it always ends exactly there.
      z = z > 10 ? 30 : z + Number(1, 20);
      const bool isBall = mayBulge && Chance(0.25);
      corners.back().bulge = isBall ? 1 : 0;
      corners.push_back({Chance(0.5) ? corners.back().x : Number(least, most), z});
    }
    return corners;
  };
  Profile profile = wall(15, 35, true);
  if (!solid) return Turned(profile, false);
  if (Chance(0.5)) {
    // Added in reverse, so the outline climbs the outside and returns down the bore. Radii below
    // 14.8 against 15 or more leave at least 0.2 of wall.
    const Profile bore = wall(3, 14.8, false);
    profile.insert(profile.end(), bore.rbegin(), bore.rend());
  } else {
    // Without a bore both ends run in to the axis at radius 0. An unbulged end is flat when it
    // stays at the height of the wall's end, and otherwise a cone, which at the bottom may also
    // point inwards.
    profile.insert(profile.begin(), {0, Chance(0.5) ? -30 : Number(-45, -18), Chance(0.5) ? 1.0 : 0.0});
    profile.back().bulge = Chance(0.5) ? 1 : 0;
    profile.push_back({0, Chance(0.5) ? 30 : Number(31, 45)});
  }
  return Turned(profile);
}

KnownScene RandomScenes::LooseBodies() {
  KnownScene scene;
  for (int cell = 0; cell < 8; ++cell) {
    // The first two cells are always filled, so the scene has at least two bodies.
    if (cell > 1 && Chance(0.4)) continue;
    const int kind = Whole(0, 2);
    const KnownShape shape = kind == 0   ? PrismShape()
                             : kind == 1 ? CrystalShape(Chance(0.8))
                                         : TurnedShape(Chance(0.8));
    const NOXtransf mirror = Chance(0.3) ? reflect_transf({1, 0, 0}) : NOXtransf();
    const double angle = Number(0, kPi);
    // The bits of the cell pick a corner of a cube: cell 5, binary 101, gives (28, -28, 28).
    const NOXvector centre(cell & 1 ? 28 : -28, cell & 2 ? 28 : -28, cell & 4 ? 28 : -28);
    // The move comes last, so the centre is neither scaled nor turned. A crystal corner 50 out
    // ends 22.5 from its centre, short of the 28 at which the next cell begins.
    scene.push_back(
        shape.Placed(mirror * scale_transf(0.45) * rotate_transf(angle, Direction()) * translate_transf(centre)));
  }
  return scene;
}

KnownScene RandomScenes::Bricks() {
  constexpr double kUnit = 12;
  KnownScene scene;
  std::vector<NOXbox> taken;
  for (int tries = 0; tries < 12; ++tries) {
    const NOXvector low{kUnit * Whole(-3, 1), kUnit * Whole(-3, 1), kUnit * Whole(-2, 1)};
    const NOXvector size{kUnit * Whole(1, 4), kUnit * Whole(1, 4), kUnit * Whole(1, 2)};
    // Drawn in by 1 on every side, so bricks that merely touch do not count as overlapping, while
    // a real overlap, at least 12 deep on this lattice, still does.
    const NOXbox core(NOXposition(low + NOXvector(1, 1, 1)), NOXposition(low + size - NOXvector(1, 1, 1)));
    if (std::any_of(taken.begin(), taken.end(), [&](const NOXbox& other) { return core.overlaps(other); })) continue;
    taken.push_back(core);
    const bool isRound = size.x() == size.y() && Chance(0.7);
    // A round brick needs a square base, which its circle touches on all four sides.
    const Profile profile = isRound ? Circle(size.x() / 2, size.x() / 2, size.x() / 2) : Rectangle(size.x(), size.y());
    scene.push_back(Prism({profile}, size.z()).Placed(translate_transf(low)));
  }
  return scene;
}

KnownScene RandomScenes::Stack() {
  constexpr double kBore = 8;
  KnownScene scene;
  double z = -30;
  for (int count = Whole(1, 4); count > 0; --count) {
    const double below = 5 * Whole(2, 6);
    const double above = Chance(0.6) ? below : 5 * Whole(2, 6);
    // A bore of 8 fits the pin exactly; one of 9 leaves a gap of 1 around it.
    const double bore = Chance(0.7) ? kBore : 9;
    const double top = z + Number(2, 15);
    scene.push_back(Turned({{bore, z}, {below, z, Chance(0.2) ? 1.0 : 0.0}, {above, top}, {bore, top}}));
    z = top;
  }
  const double bottom = Chance(0.5) ? -30 : Number(-45, -25);
  const double head = Chance(0.5) ? 12 : 15;
  const Profile pin = {{0, bottom}, {kBore, bottom}, {kBore, z}, {0, z}};
  const Profile bolt = {{0, bottom}, {kBore, bottom}, {kBore, z}, {head, z, Chance(0.5) ? 1.0 : 0.0}, {0, z + 10}};
  // A low stack may end beneath the foot of the pin: one disc 2.5 high ends at -27.5, and with
  // `bottom` at -26 the pin would have a negative length.
  if (z > bottom + 1) scene.push_back(Turned(Chance(0.3) ? pin : bolt));
  return scene;
}

KnownShape RandomScenes::ConvexShape() {
  const int kind = Whole(0, 2);
  if (kind == 0) {
    // The corners of a regular tetrahedron, each moved a little.
    std::vector<NOXposition> corners;
    for (const NOXvector& corner :
         {NOXvector(1, 1, 1), NOXvector(1, -1, -1), NOXvector(-1, 1, -1), NOXvector(-1, -1, 1)}) {
      corners.emplace_back(Number(10, 16) * corner + NOXvector(Number(-2, 2), Number(-2, 2), Number(-2, 2)));
    }
    std::vector<std::vector<int>> faces = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    for (std::vector<int>& face : faces) {
      // The four indices add up to 6, so the remainder is the corner off this face: {0, 1, 3}
      // leaves 2.
      const int opposite = 6 - face[0] - face[1] - face[2];
      const NOXvector normal = cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]]);
      // A normal on the same side as the opposite corner points into the body; swapping two
      // corners turns it outwards.
      if (dot(normal, corners[opposite] - corners[face[0]]) > 0) std::swap(face[1], face[2]);
    }
    return Polyhedron(corners, faces);
  }
  if (kind == 1) {
    const double x = Number(8, 18), y = Number(8, 18), z = Number(8, 18);
    return Polyhedron({{x, 0, 0}, {-x, 0, 0}, {0, y, 0}, {0, -y, 0}, {0, 0, z}, {0, 0, -z}},
                      {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}});
  }
  const double width = Number(6, 25), depth = Number(6, 25), height = Number(6, 25);
  return Prism({Rectangle(width, depth)}, height).Placed(translate_transf({-width / 2, -depth / 2, -height / 2}));
}

KnownScene RandomScenes::ConvexPolyhedra() {
  KnownScene scene;
  const NOXvector row = Number(42, 50) * Direction();
  for (int i = 0, count = Whole(1, 3); i < count; ++i) {
    // Centres the row on the origin: three bodies stand at -1, 0 and 1 times `row`, two at -0.5
    // and 0.5.
    scene.push_back(ConvexShape().Placed(rotate_transf(Number(0, kPi), Direction()) *
                                         translate_transf((i - (count - 1) / 2.0) * row)));
  }
  return scene;
}
