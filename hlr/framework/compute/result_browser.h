#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hlr/framework/core/association_table.h"
#include "hlr/framework/core/memory_manager.h"
#include "hlr/framework/view/camera.h"
#include "math/geometry/parameters/curve_param.h"

class NOXMABHLRCurve;
class NOXMABHLREdge;
class NOXMABHLRFace;

/// How a part of an edge is seen. Callers of the library see these numbers.
enum class PartVisibility {
  kVisible = 0,
  kHidden = 1,
  kSeenEndOn = 2,
  kBehindEdgeOnFace = 3,
  kBetweenTangentFaces = 4,
};

/// Takes the motor's output, edges and their parts, groups it by entity, and lets the caller walk it:
///
///     browser.SelectAll();
///     do {
///       for (int left = browser.GetCountParts(); left > 0; --left, browser.GoToNextPart()) Draw(browser);
///     } while (browser.GoToNextEdge());
///
/// It is made with `new` and one reference, and deletes itself with the last.
class NOXMABHLRResultBrowserBase {
 public:
  NOXMABHLRResultBrowserBase() = default;

  void AddRef() { ++referenceCount_; }
  void Release();

  /// The edge is borrowed; null is ignored.
  virtual void AddResultEdge(NOXMABHLREdge* edge);
  /// Adds a part to the edge that was added last, if any. The ends may come in either order.
  virtual void AddPart(PartVisibility visibility, const NOXMABCrvParam& start, const NOXMABCrvParam& end,
                       std::int16_t reflectFlags);
  /// Forgets every edge. The computer calls it before the edges die, so a browser that outlives them is empty.
  void RemoveAllResults();
  bool IsEmpty() const { return lists_.empty(); }

  virtual void SetView(const NOXMABHLRCamera& camera) { camera_ = camera; }
  const NOXMABHLRCamera& GetView() const { return camera_; }
  /// Whether the computer is to call `PostProcess` when the results are complete.
  void SetPostProcessing(bool isWanted) { wantsPostProcessing_ = isWanted; }
  bool WantsPostProcessing() const { return wantsPostProcessing_; }
  virtual void PostProcess() {}
  /// A mark for the caller's own use.
  virtual void SetFlag() { flag_ = true; }
  virtual void ClearFlag() { flag_ = false; }
  bool GetFlag() const { return flag_; }

  // Selecting goes to the first part of the first selected edge. With nothing to select it raises the internal error.
  virtual void SelectAll();
  virtual void SelectEntity(int entityId);
  /// Entities count from 0, in the order of their first edges.
  virtual void SelectEntityList(int index);
  /// Goes back to the first part of the current edge.
  virtual void SelectCurrentRecord() { part_ = record_ != nullptr ? record_->firstPart : nullptr; }

  /// Of the selection.
  virtual int GetCountEdges() const { return selection_.count; }
  /// False, without moving, at the last selected edge.
  virtual bool GoToNextEdge();
  /// Counts from 0; raises the internal error outside the selection.
  virtual void GoToEdge(int index);

  // The current edge. Without one these answer null, false or 0.
  virtual NOXMABHLREdge* GetCurrentEdge() const { return record_ != nullptr ? record_->edge : nullptr; }
  virtual NOXMABHLRCurve* GetCurve() const;
  /// The kernel's edge; null for a silhouette.
  virtual void* GetEdge() const;
  virtual bool IsSmooth() const;
  virtual int GetCountFaces() const;
  virtual NOXMABHLRFace* GetFace(int index) const;
  virtual int GetCountParts() const { return record_ != nullptr ? record_->partCount : 0; }

  bool HasCurrentPart() const { return part_ != nullptr; }
  /// False when that leaves no current part.
  virtual bool GoToNextPart();

  // The current part, whose start is never after its end. Without one: hidden, `t` untouched, and 0.
  virtual PartVisibility GetVisibility() const {
    return part_ != nullptr ? part_->visibility : PartVisibility::kHidden;
  }
  virtual void GetStartParam(NOXMABCrvParam& t) const;
  virtual void GetEndParam(NOXMABCrvParam& t) const;
  /// The reflect flags, which are not 0 on a contour.
  virtual int IsReflect() const { return part_ != nullptr ? part_->reflectFlags : 0; }

 protected:
  virtual ~NOXMABHLRResultBrowserBase() = default;

 private:
  struct Part {
    NOXMABCrvParam start;
    NOXMABCrvParam end;
    PartVisibility visibility;
    std::int16_t reflectFlags;
    Part* next = nullptr;
  };
  struct EdgeRecord {
    NOXMABHLREdge* edge;
    EdgeRecord* next = nullptr;
    Part* firstPart = nullptr;
    Part* lastPart = nullptr;
    int partCount = 0;
  };
  struct EntityList {
    EdgeRecord* first = nullptr;
    EdgeRecord* last = nullptr;
    int count = 0;
  };
  /// Records of consecutive lists.
  struct Selection {
    int firstList = 0;
    int count = 0;
  };

  EntityList& FindOrAddList(int entityId);
  void GoToFirstEdge();

  std::unique_ptr<NOXMABHLRMemoryManager> memory_ =
      std::make_unique<NOXMABHLRMemoryManager>("NOXMABHLRResultBrowserBase");
  std::vector<EntityList> lists_;
  std::optional<NOXMABHLRAssocTable> listOfEntity_;  ///< Indices into `lists_`; made with the first list.
  EdgeRecord* newestRecord_ = nullptr;
  int recordCount_ = 0;

  Selection selection_;
  int listIndex_ = 0;
  int recordIndex_ = 0;
  EdgeRecord* record_ = nullptr;
  Part* part_ = nullptr;

  NOXMABHLRCamera camera_;
  int referenceCount_ = 1;
  bool wantsPostProcessing_ = false;
  bool flag_ = false;
};

struct ReleaseBrowser {
  void operator()(NOXMABHLRResultBrowserBase* browser) const { browser->Release(); }
};
/// Holds one reference.
using BrowserReference = std::unique_ptr<NOXMABHLRResultBrowserBase, ReleaseBrowser>;
