/*
 * Takes the motor through its setup, then files the regions in a grid and gives each region that
 * can hide a classifier.
 */
#include "tests/hlr/motor/prepared_view.h"

#include "hlr/motor/model/model.h"
#include "hlr/motor/regions/stage.h"
#include "hlr/motor/view/view.h"

PreparedView::Model::Model(WalkedScene& scene, const NOXMABHLRCamera& camera, const NOXMABHLRMotorSettings& settings)
    : run(camera, settings) {
  scene.Entities().ResetTemporaries();
  TheModel().Build(scene.Entities(), {});
  NOXcSmodel().Run();
  TheView().PrepareEdges();
  TheView().PrepareFaces();
}

PreparedView::PreparedView(WalkedScene& scene, const NOXMABHLRCamera& camera, const NOXMABHLRMotorSettings& settings)
    : model_(scene, camera, settings), grid_(settings.sag) {
  grid_.AddSfaces();
  TheModel().ForEachRegion([this](NOXcSface& region) {
    // A deque does not move its elements as it grows, so these stored pointers stay valid.
    if (region.CanHide()) region.classifier = &classifiers_.emplace_back(region);
  });
}
