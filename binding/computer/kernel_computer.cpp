#include "binding/computer/kernel_computer.h"

#include <algorithm>
#include <limits>

#include "PublicInterfaces/tavik_utils.h"
#include "binding/adaptors/entity_builder.h"
#include "hlr/motor/driver/exact_motor.h"
#include "host/entity/entity.h"
#include "host/math/resolutions.h"
#include "system/core/internal_error.h"

namespace {

/// The smallest detail that matters, as a share of the model's size.
constexpr double kDetailPerSize = 1e-5;

struct Calibration {
  double tolerance;
  double sag;
};

/// Holds for details above `detail`.
struct CalibrationBand {
  double detail;
  Calibration calibration;
};

constexpr double kCoarseSag = 0.1;
constexpr double kFallbackTolerance = 0.1;
constexpr CalibrationBand kCoarseBands[] = {
    {0.1, {0.01, kCoarseSag}}, {1e-2, {1e-3, kCoarseSag}}, {1e-3, {1e-4, kCoarseSag}}, {1e-5, {1e-5, kCoarseSag}}};
constexpr CalibrationBand kFineBand = {1e-7, {1e-6, 1e-4}};

/// From the coarse bands alone; below them the tolerance is the resolution of the bodies.
Calibration CoarseCalibration(double detail, double resolution) {
  for (const CalibrationBand& band : kCoarseBands) {
    if (detail > band.detail) return band.calibration;
  }
  return {resolution != 0 ? resolution : kFallbackTolerance, kCoarseSag};
}

Calibration Calibrate(double detail, double resolution) {
  const bool fine = detail > kFineBand.detail && detail <= std::rbegin(kCoarseBands)->detail;
  return fine ? kFineBand.calibration : CoarseCalibration(detail, resolution);
}

// The bands are fixed lengths, fit for models of tens to thousands of units. A model of a few units, such as one drawn
// in metres rather than millimetres, would keep a sag of a tenth of a unit and a tolerance of a hundred-thousandth,
// which are no longer small beside it. So neither may exceed these shares of the model's largest extent, which leave
// the bands as they are for models of at least 20 units (the sag) and 10 units (the tolerance).
constexpr double kLargestSagPerSize = 5e-3;
constexpr double kLargestTolerancePerSize = 1e-6;

/// `size` is the model's largest extent; a model without extent keeps the bands' values.
Calibration FitToSize(const Calibration& calibration, double size) {
  if (size <= 0) return calibration;
  return {std::min(calibration.tolerance, kLargestTolerancePerSize * size),
          std::min(calibration.sag, kLargestSagPerSize * size)};
}

/// 0 for a model of bodies without faces, which adds nothing to a drawing.
double LargestExtent(const NOXMABMathBox& box) {
  if (box.IsEmpty()) return 0;
  const NOXMABMathVector diagonal = box.HighCorner() - box.LowCorner();
  return std::max({diagonal.x, diagonal.y, diagonal.z});
}

double SmallestExtent(const NOXMABMathBox& box) {
  const NOXMABMathVector diagonal = box.HighCorner() - box.LowCorner();
  return std::min({diagonal.x, diagonal.y, diagonal.z});
}

double ThinnestSolid(const NOXMABHLRContainerEntity& entities) {
  double thinnest = std::numeric_limits<double>::max();
  for (const NOXMABHLREntity& entity : entities) {
    const NOXMABMathBox box = entity.GetBox();
    if (!box.IsEmpty() && SmallestExtent(box) < thinnest && entity.IsClosed()) thinnest = SmallestExtent(box);
  }
  return thinnest;
}

}  // namespace

void MABHLRComputerTOLM::CreateEntityBuilder() { SetEntityBuilder(std::make_unique<MABHLRBuilderEntityTOLM>()); }

void MABHLRComputerTOLM::ComputeView(bool calibrate, double sag, double tolerance) try {
  BuildEntities();
  if (calibrate) SelfCalibrate(tolerance, sag);
  SetSag(sag);
  SetTolerance(tolerance);
  Require(GetCamera().eye.SquareDistanceTo(GetCamera().target) > 0);
  PrepareMotor(tolerance);
  RunMotor();
  FinishResults();
} catch (...) {
  // The caller's API frame is about to undo the pre-processing, and with it faces and edges that the entities stand
  // for.
  DiscardEntities();
  throw;
}

void MABHLRComputerTOLM::SelfCalibrate(double& tolerance, double& sag) const {
  tolerance = sag = 0;
  if (GetEntityContainer().IsEmpty()) return;
  const double size = LargestExtent(modelBox_);
  double detail = kDetailPerSize * size;
  if (const double thinnest = ThinnestSolid(GetEntityContainer()); thinnest > NOXresabs) {
    detail = std::min(detail, thinnest);
  }
  const Calibration calibration = FitToSize(Calibrate(detail, GetLargestResolution()), size);
  tolerance = calibration.tolerance;
  sag = calibration.sag;
}

double MABHLRComputerTOLM::GetModelSize() const {
  if (GetEntityContainer().IsEmpty()) return 0;
  return CoarseCalibration(kDetailPerSize * LargestExtent(modelBox_), GetLargestResolution()).tolerance;
}

void MABHLRComputerTOLM::BuildEntities() {
  doneBodies_.clear();
  NOXMABHLRComputerBase::BuildEntities();
}

void MABHLRComputerTOLM::AddEntity(void* body, int id, const NOXMABHLRTransformation* placement) {
  if (!doneBodies_.contains(body)) {
    check_outcome(Tavik_Utils::PreProcessBody(static_cast<ENTITY*>(body)));
    doneBodies_.add(body);
  }
  NOXMABHLREntity* const entity = GetEntityBuilder()->CreateEntity(body, id, GetEntityContainer(), placement);
  Require(entity != nullptr);
  entity->BuildAssociationTable();
  modelBox_.Union(entity->GetBox());
}

void MABHLRComputerTOLM::CreateMotor() {
  SetExactMode();
  SetMotor(NOXMABHLRExactMotor::Create());
}
