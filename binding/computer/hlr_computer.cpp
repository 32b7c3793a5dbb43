#include "PublicInterfaces/hlr_computer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PublicInterfaces/tavik_messages.h"
#include "binding/adaptors/topology_adaptors.h"
#include "binding/computer/kernel_computer.h"
#include "binding/computer/result_browser.h"
#include "host/topology/body.h"
#include "host/topology/queries.h"

namespace {

/// The motor turns coordinates into the numbers of grid cells, which nonsense must never reach.
void RequireSensible(bool sensible) {
  if (!sensible) sys_error(tavik_error_number(TavikMessage::kGeneralFailure));
}

void RequireFinite(const double* values, int count) {
  RequireSensible(std::all_of(values, values + count, [](double value) { return std::isfinite(value); }));
}

/// Results are points of floats, so no part of a scene may lie beyond their reach. Within it, the products of a few
/// coordinates that the motor forms stay finite.
bool IsWithinReach(double coordinate) { return std::abs(coordinate) <= std::numeric_limits<float>::max(); }

NOXMABMathPoint ToPoint(const double* coordinates) {
  RequireSensible(std::all_of(coordinates, coordinates + 3, IsWithinReach));
  return {coordinates[0], coordinates[1], coordinates[2]};
}

/// The corners of the entity's box, moved by the placement (row-major, acting on columns) where there is one.
void RequirePlacedWithinReach(ENTITY* entity, const double* matrix, const double* translation) {
  const NOXbox box =
      is_BODY(entity) ? get_body_box(static_cast<BODY*>(entity)) : get_face_box(static_cast<FACE*>(entity));
  if (box.empty()) return;
  for (int corner = 0; corner < 8; ++corner) {
    const NOXposition point((corner & 1 ? box.high() : box.low()).x(), (corner & 2 ? box.high() : box.low()).y(),
                            (corner & 4 ? box.high() : box.low()).z());
    for (int row = 0; row < 3; ++row) {
      double placed = point[row];
      if (matrix) {
        placed = translation[row];
        for (int column = 0; column < 3; ++column) placed += matrix[3 * row + column] * point[column];
      }
      RequireSensible(IsWithinReach(placed));
    }
  }
}

NOXMABMath3x3Matrix ToMatrix(const double* m) {
  RequireFinite(m, 9);
  return {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]};
}

/// The most that the tolerance may exceed the sag by. Measured on the spring: a sag of 1e-3 with a tolerance of 10
/// (1e4 times as much) runs for minutes, while 1e-2 with 10 ends in about a second.
constexpr double kMostTolerancePerSag = 1e3;

bool IsPositiveLength(double value) { return std::isfinite(value) && value > 0; }

/// A sag of 0 would need endless chords, and a sag far below the tolerance makes work without end.
bool CanServe(double sag, double tolerance) {
  return IsPositiveLength(sag) && IsPositiveLength(tolerance) && tolerance <= kMostTolerancePerSag * sag;
}

class HLRComputerTOLM final : public HLRComputer {
 public:
  void CreateEntityBuilder() override { engine_.CreateEntityBuilder(); }
  void SetExactMode() override { engine_.SetExactMode(); }
  void SetSmoothCosine(double cosine) override { MABHLREdgeTOLM::SetSmoothCosine(cosine); }

  int AddBody(ENTITY* body, const double* matrix, const double* translation) override {
    check_entity(body);
    if (!is_BODY(body) && !is_FACE(body)) sys_error(tavik_error_number(TavikMessage::kNoBodiesFound));
    if (!matrix || !translation) {
      RequirePlacedWithinReach(body, nullptr, nullptr);
      return engine_.AddBody(body);
    }
    RequirePlacedWithinReach(body, matrix, translation);
    const NOXMABMathTransformation placement(ToMatrix(matrix), AsVector(ToPoint(translation)));
    return engine_.AddBodyWithPlacement(body, &placement);
  }

  void SetViewParameters(const double* eye, const double* target, int perspective) override {
    const ProjectionKind kind = perspective != 0 ? ProjectionKind::kPerspective : ProjectionKind::kParallel;
    engine_.SetViewParameters(ToPoint(eye), ToPoint(target), kind);
  }

  void Compute(int calibrate, double sag, double tolerance) override {
    engine_.ClearResults();
    RequireSensible(calibrate != 0 || CanServe(sag, tolerance));
    engine_.ComputeView(calibrate != 0, sag, tolerance);
  }

  double GetSag() override { return engine_.GetSag(); }
  double GetTolerance() override { return engine_.GetTolerance(); }

  DerivedFromNOXUseCounted_sptr<HLRResultBrowser> GetResultBase() override {
    return DerivedFromNOXUseCounted_sptr<HLRResultBrowser>(new HLRResultBrowserTOLM(engine_.GetResultBrowser()));
  }

 private:
  MABHLRComputerTOLM engine_;
};

}  // namespace

constinit HLRComputer::CreateFunction HLRComputer::CreateHLRComputer = nullptr;

DerivedFromNOXUseCounted_sptr<HLRComputer> HLRComputer::createComputerTOLM() {
  return DerivedFromNOXUseCounted_sptr<HLRComputer>(new HLRComputerTOLM);
}

DerivedFromNOXUseCounted_sptr<HLRComputer> HLRComputer::createComputerVYX() { return {}; }

void SetHLRComputerCreateFunction(HLRComputer::CreateFunction function) { HLRComputer::CreateHLRComputer = function; }
