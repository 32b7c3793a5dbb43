#pragma once

#include "hlr/motor/records/forward.h"

/// The stage between building the model and the hidden-line pass. It makes the silhouettes, cuts the faces into
/// regions along them, gives each stretch the state that needs no counting, and links the nodes to their stretches.
class NOXcSmodel {
 public:
  void Run();

  /// 1 when the face is turned towards the eye within the loop, -1 when away. When that cannot be told the answer is
  /// 0, unless `mustDecide`.
  static int LoopFacing(const NOXcSloop& loop, bool mustDecide);

 private:
  static void MakeSilhouettesAndRegions();

  /// Gives the face one region for each ring that its silhouettes have closed.
  static void SplitFaceRegions(NOXcHface& face);

  /// Splits the silhouettes at their cusps: where they run along the view, and turn back in the drawing.
  static void FindBreakPoints();

  static void HideBackFaceEdges();
  static void MarkTangentEdges();
  /// False when it was interrupted.
  static bool StateEdgeOnFaceEdges();
  static void LinkEdgesToNodes();
};
