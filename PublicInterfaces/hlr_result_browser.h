#pragma once

#include "PublicInterfaces/export.h"
#include "host/services/use_counted.h"

class EDGE;
class FACE;

/// A cursor over the results of an `HLRComputer`: edges and silhouettes, each made of parts with one visibility.
/// The computer's next `Compute`, or its end, leaves it empty. All browsers of one computation share one cursor.
///
/// `SelectAll` leaves it on the first part of the first edge, so a walk tests at the bottom of its loops:
///
///     browser->SelectAll();
///     if (browser->GetCountEdges() > 0) do {
///       if (browser->GetCountParts() > 0) do {
///         Draw(*browser);
///       } while (browser->GoToNextPart());
///     } while (browser->GoToNextEdge());
///
/// The edges and faces are those of the bodies after their closed faces were split.
class TAVIK_EXPORT HLRResultBrowser : public NOXUseCounted {
 public:
  enum class Visibility {
    kVisible = 0,
    kHidden = 1,
    kSeenEndOn = 2,  ///< A line that points at the eye.
    kOccluded = 3,   ///< On or behind a face that is seen edge-on, and so under another line.
  };

  virtual void SelectAll() = 0;
  /// 0 until `SelectAll`, and when there are no results.
  virtual int GetCountEdges() = 0;
  /// Moves to the first part of the next edge; answers 0 when there is none.
  virtual int GoToNextEdge() = 0;

  /// Null for a silhouette.
  virtual EDGE* GetEdge() = 0;
  /// The faces of the edge, from 0; null past the last. A silhouette has one.
  virtual FACE* GetFace(int index) = 0;
  /// The number that `HLRComputer::AddBody` gave the edge's body.
  virtual int GetIdentityHLREdge() = 0;
  /// Whether the edge's faces meet without a crease. The two are the same test.
  virtual int IsSmooth() = 0;
  virtual int isCurrentHLREdgeSmooth() = 0;
  /// Whether the edge is only a cut across a closed face. Draw none of its parts but those that are `IsReflect`.
  virtual int isCurrentHLREdgeHidden() = 0;

  virtual int GetCountParts() = 0;
  /// Answers 0 when the edge has no further part.
  virtual int GoToNextPart() = 0;

  virtual Visibility GetVisibility() = 0;
  /// Non-zero when a face turns away from the eye along the part.
  virtual int IsReflect() = 0;
  /// The bounds of the part on its curve, the lower first.
  virtual void GetStartParam(double* parameter) = 0;
  virtual void GetEndParam(double* parameter) = 0;
  /// The part's polyline: x, y and z of each of `*count` points in model space, placed but not projected.
  /// The array is the browser's, and lasts until the next such request.
  virtual float* GetFloatPointsOfCurrentCurveDiscretized(int* count) = 0;
};
