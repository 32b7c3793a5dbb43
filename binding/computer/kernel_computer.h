#pragma once

#include "hlr/framework/compute/computer.h"
#include "host/services/lists.h"
#include "math/geometry/boxes/box.h"

/// The framework's computer for kernel bodies, with the exact motor. A body is an `ENTITY*`: a `BODY` or a `FACE`.
class MABHLRComputerTOLM final : public NOXMABHLRComputerBase {
 public:
  MABHLRComputerTOLM() { CreateEntityBuilder(); }

  void CreateEntityBuilder();

  /// One computation, which pre-processes the bodies. With `calibrate`, `SelfCalibrate` replaces `sag` and `tolerance`.
  /// When it fails, it leaves neither results nor entities.
  void ComputeView(bool calibrate, double sag, double tolerance);

  /// What suits the size of the model and its thinnest solid: never more than a share of the model's largest extent, so
  /// that a model drawn in other units is drawn alike. Both are 0 without entities.
  void SelfCalibrate(double& tolerance, double& sag) const;
  double GetModelSize() const override;

  void BuildEntities() override;

 private:
  void AddEntity(void* body, int id, const NOXMABHLRTransformation* placement) override;
  void CreateMotor() override;

  /// Round all the bodies that ever had an entity, without their placements.
  NOXMABMathBox modelBox_;
  /// While entities are built: the bodies that are pre-processed already, for another of their placements.
  VOID_LIST doneBodies_;
};
