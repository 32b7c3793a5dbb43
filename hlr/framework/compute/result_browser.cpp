/*
 * Stores a motor's edges and parts in linked lists, one list per entity, and walks a cursor over a
 * selection of them. Parts go to the edge added last, so a motor adds each edge before its parts.
 * A selection is either all lists or a single one, and has to be made before walking. Records and
 * parts live in the memory manager and vanish together in `RemoveAllResults`.
 */
#include "hlr/framework/compute/result_browser.h"

#include "hlr/framework/topology/edge.h"

namespace {

// An empty list has both ends null, so its first node becomes `first` and `last` alike;
// `node->next` must already be null.
template <class Node>
void Append(Node* node, Node*& first, Node*& last) {
  (last != nullptr ? last->next : first) = node;
  last = node;
}

}  // namespace

void NOXMABHLRResultBrowserBase::Release() {
  if (--referenceCount_ == 0) delete this;
}

void NOXMABHLRResultBrowserBase::AddResultEdge(NOXMABHLREdge* edge) {
  if (edge == nullptr) return;
  newestRecord_ = memory_->New<EdgeRecord>(EdgeRecord{edge});
  EntityList& list = FindOrAddList(edge->GetEntityId());
  Append(newestRecord_, list.first, list.last);
  ++list.count;
  ++recordCount_;
}

void NOXMABHLRResultBrowserBase::AddPart(PartVisibility visibility, const NOXMABCrvParam& start,
                                         const NOXMABCrvParam& end, std::int16_t reflectFlags) {
  if (newestRecord_ == nullptr) return;
  Part* part = memory_->New<Part>(Part{start, end, visibility, reflectFlags});
  if (start > end) std::swap(part->start, part->end);
  Append(part, newestRecord_->firstPart, newestRecord_->lastPart);
  ++newestRecord_->partCount;
}

// The cursor and the list heads point into the memory that is released last here. The selection's
// count of 0 makes `GoToNextEdge` answer false before it reads `record_`.
void NOXMABHLRResultBrowserBase::RemoveAllResults() {
  selection_ = {};
  record_ = newestRecord_ = nullptr;
  part_ = nullptr;
  recordCount_ = 0;
  lists_.clear();
  listOfEntity_.reset();
  memory_->ReleaseAll();
}

NOXMABHLRResultBrowserBase::EntityList& NOXMABHLRResultBrowserBase::FindOrAddList(int entityId) {
  constexpr std::uint32_t kInitialBuckets = 23;
  if (!listOfEntity_) listOfEntity_.emplace(kInitialBuckets, NOXMABHLRAssocTable::Keys::kIntegers);
  if (const std::int64_t index = listOfEntity_->Find(entityId); index >= 0) return lists_[index];
  // The size is taken before the list is appended, so it is the new list's index: 0 for the first
  // entity.
  listOfEntity_->Insert(entityId, std::ssize(lists_));
  return lists_.emplace_back();
}

void NOXMABHLRResultBrowserBase::SelectAll() {
  Require(!IsEmpty());
  selection_ = {.firstList = 0, .count = recordCount_};
  GoToFirstEdge();
}

void NOXMABHLRResultBrowserBase::SelectEntity(int entityId) {
  Require(!IsEmpty());
  SelectEntityList(static_cast<int>(listOfEntity_->Find(entityId)));
}

void NOXMABHLRResultBrowserBase::SelectEntityList(int index) {
  Require(index >= 0 && index < std::ssize(lists_));
  selection_ = {.firstList = index, .count = lists_[index].count};
  GoToFirstEdge();
}

void NOXMABHLRResultBrowserBase::GoToFirstEdge() {
  listIndex_ = selection_.firstList;
  recordIndex_ = 0;
  record_ = lists_[listIndex_].first;
  SelectCurrentRecord();
}

bool NOXMABHLRResultBrowserBase::GoToNextEdge() {
  if (recordIndex_ + 1 >= selection_.count) return false;
  // A list has a first record from the start, since only `AddResultEdge` makes one. With lists of
  // 2 and 3 edges all selected, the step from `recordIndex_` 1 enters list 1.
  record_ = record_->next != nullptr ? record_->next : lists_[++listIndex_].first;
  ++recordIndex_;
  SelectCurrentRecord();
  return true;
}

void NOXMABHLRResultBrowserBase::GoToEdge(int index) {
  Require(index >= 0 && index < selection_.count);
  // Records link forwards only, so going from edge 5 back to 3 restarts and takes three steps.
  if (index < recordIndex_) GoToFirstEdge();
  while (recordIndex_ < index) GoToNextEdge();
  // Matters when `index` is already current: no step was taken, yet the part must return to the
  // first.
  SelectCurrentRecord();
}

NOXMABHLRCurve* NOXMABHLRResultBrowserBase::GetCurve() const {
  return record_ != nullptr ? record_->edge->GetCurve() : nullptr;
}

void* NOXMABHLRResultBrowserBase::GetEdge() const {
  return record_ != nullptr ? record_->edge->GetKernelEdge() : nullptr;
}

bool NOXMABHLRResultBrowserBase::IsSmooth() const { return record_ != nullptr && record_->edge->IsSmooth(); }

int NOXMABHLRResultBrowserBase::GetCountFaces() const { return record_ != nullptr ? record_->edge->GetFaceCount() : 0; }

NOXMABHLRFace* NOXMABHLRResultBrowserBase::GetFace(int index) const {
  return record_ != nullptr ? record_->edge->GetFace(index) : nullptr;
}

bool NOXMABHLRResultBrowserBase::GoToNextPart() {
  if (part_ != nullptr) part_ = part_->next;
  return part_ != nullptr;
}

void NOXMABHLRResultBrowserBase::GetStartParam(NOXMABCrvParam& t) const {
  if (part_ != nullptr) t = part_->start;
}

void NOXMABHLRResultBrowserBase::GetEndParam(NOXMABCrvParam& t) const {
  if (part_ != nullptr) t = part_->end;
}
