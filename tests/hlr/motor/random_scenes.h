#pragma once

#include <random>

#include "hlr/framework/view/camera.h"
#include "tests/hlr/motor/known_shapes.h"

using KnownScene = std::vector<KnownShape>;

/// Scenes about the origin, some 100 across, and cameras that look at them. No two bodies pierce each other.
class RandomScenes {
 public:
  explicit RandomScenes(unsigned seed) : engine_(seed) {}

  /// Triangles, with peaks, pits and saddles.
  KnownScene Crystal() { return {CrystalShape(true)}; }
  /// A star of lines and arcs, with holes.
  KnownScene Extrusion() { return {PrismShape()}; }
  /// Steps, tapers, balls, bores and undercuts.
  KnownScene TurnedPart() { return {TurnedShape(true)}; }
  KnownScene CrystalSheet() { return {CrystalShape(false)}; }
  KnownScene TurnedSheet() { return {TurnedShape(false)}; }
  /// Solids and sheets, turned, scaled and mirrored, that keep clear of one another.
  KnownScene LooseBodies();
  /// Boxes on a lattice, so that faces, edges and corners touch in every way.
  KnownScene Bricks();
  /// Discs, cones and balls on one axis, each resting on the last or fitting into its bore.
  KnownScene Stack();
  /// Tetrahedra, octahedra and boxes, turned every way, in a row with gaps between them.
  KnownScene ConvexPolyhedra();

  NOXMABHLRCamera Camera(ProjectionKind kind);

 private:
  /// The standard distributions differ from library to library; the engine does not.
  double Number(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
  int Whole(int low, int high) { return static_cast<int>(std::floor(Number(low, high + 1))); }
  bool Chance(double share) { return Number(0, 1) < share; }
  NOXunit_vector Direction();

  KnownShape CrystalShape(bool solid);
  KnownShape PrismShape();
  KnownShape TurnedShape(bool solid);
  KnownShape ConvexShape();

  std::mt19937 engine_;
};
