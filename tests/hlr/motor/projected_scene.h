#pragma once

#include <string>
#include <vector>

#include "hlr/motor/driver/motor_run.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"
#include "host/services/errors.h"
#include "tests/hlr/motor/drawn_view.h"

/// The motor's projected model of a scene as the hidden-line pass would find it: built, cut into regions by the
/// silhouettes, and boxed in the view. It stays open until the object dies; only one may live at a time.
class ProjectedScene {
 public:
  ProjectedScene(WalkedScene& scene, const NOXMABHLRCamera& camera) : ProjectedScene(scene.Entities(), camera) {}
  ProjectedScene(NOXMABHLRContainerEntity& entities, const NOXMABHLRCamera& camera);

  NOXcHmodel& Model() const { return TheModel(); }
  const NOXcView& View() const { return TheView(); }

 private:
  ErrorFrame frame_;
  MotorRun run_;
};

/// The motor's projected model of a scene as it is built, before any face has its silhouettes. It stays open until
/// the object dies; only one may live at a time.
class BuiltModel {
 public:
  BuiltModel(WalkedScene& scene, const NOXMABHLRCamera& camera);

  NOXcHmodel& Model() const { return TheModel(); }

 private:
  ErrorFrame frame_;
  MotorRun run_;
};

/// What is wrong with the links of the model: rings, shared nodes, pieces along their stretches, regions of faces.
/// Empty when nothing is.
std::vector<std::string> LinkFaults(const NOXcHmodel& model);

using Polyline = std::vector<NOXMABMathPoint>;

/// Each silhouette stretch as a polyline of points on its curve, `perStretch` steps long. A silhouette that falls on a
/// cut between two faces of one surface is drawn by the cut, so a cut that is a contour counts as well.
std::vector<Polyline> SilhouettePolylines(const NOXcHmodel& model, int perStretch = 96);

/// The largest distance from a point of `from` to the nearest of the polylines `to`.
double FarthestFrom(const std::vector<Polyline>& from, const std::vector<Polyline>& to);

NOXMABHLRCamera Parallel(const NOXMABMathPoint& eye, const NOXMABMathPoint& target = {0, 0, 0});
NOXMABHLRCamera Perspective(const NOXMABMathPoint& eye, const NOXMABMathPoint& target = {0, 0, 0});
