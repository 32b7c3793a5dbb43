/*
 * Keeps the grids of a surface evaluation in step with its mask and copies single nodes to and
 * from a local evaluation. AllocateGrids has to come first, since it records both the mask and the
 * component list that SetLocal walks.
 */
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

template <class Visit>
void ForEachComponent(NOXMABSurEvalMask mask, Visit visit) {
  for (int k = 0; k < kSurComponentCount; ++k) {
    const auto component = static_cast<NOXMABSurComponent>(k);
    if (mask.HasSlot(component)) visit(component);
  }
}

std::unique_ptr<NOXMABMathGrid> MakeGrid(NOXMABSurComponent component) {
  // GetPointGrid casts down to the type that is made here, so the two must agree.
  if (component == NOXMABSurComponent::kPoint) return std::make_unique<NOXMABMathGridOfPoints>();
  return std::make_unique<NOXMABMathGridOfVectors>();
}

}  // namespace

void NOXMABSurEvalResult::AllocateGrids(NOXMABSurEvalMask mask) {
  // Without this reset a second call would append to the old list and could run past its end.
  maskComponentCount_ = 0;
  ForEachComponent(mask, [&](NOXMABSurComponent component) {
    auto& grid = grids_[static_cast<int>(component)];
    if (!grid) grid = MakeGrid(component);
    maskComponents_[maskComponentCount_++] = component;
  });
  mask_ = mask;
}

void NOXMABSurEvalResult::Resize(int rows, int columns) {
  ForEachComponent(mask_, [&](NOXMABSurComponent component) { Grid(component).Resize(rows, columns); });
}

void NOXMABSurEvalResult::Compact() {
  for (int k = 0; k < kSurComponentCount; ++k) {
    if (mask_.HasSlot(static_cast<NOXMABSurComponent>(k))) {
      grids_[k]->Compact();
    } else {
      grids_[k].reset();
    }
  }
}

void NOXMABSurEvalResult::GetLocal(int i, int j, NOXMABSurEvalLocal& local) const {
  local.SetMask(mask_);
  ForEachComponent(mask_, [&](NOXMABSurComponent component) {
    local.SetVector(component, Grid(component).GetNode<NOXMABMathVector>(i, j));
  });
}

void NOXMABSurEvalResult::SetLocal(int i, int j, const NOXMABSurEvalLocal& local) {
  // The mask of `local` is not consulted: a component that it lacks is stored as whatever its
  // place holds.
  for (int k = 0; k < maskComponentCount_; ++k) {
    const NOXMABSurComponent component = maskComponents_[k];
    grids_[static_cast<int>(component)]->SetNode(local.GetVector(component), i, j);
  }
}
