/*
 * Puts typed collections of objects over an untyped pointer array and hash table. The table hashes
 * and compares objects through their tags, so an object must stay alive for as long as it is in
 * the table.
 */
#include "hlr/framework/core/object_collections.h"

#include <algorithm>

#include "system/core/internal_error.h"

namespace {

constexpr std::uint32_t kGrowthFactor = 4;

const NOXMABHLRTag& TagOf(void* object) { return static_cast<NOXMABHLRObject*>(object)->GetTag(); }

std::uint32_t HashObject(void* object) {
  return object != nullptr ? static_cast<std::uint32_t>(TagOf(object).GetHash()) : 0;
}

// Whole tags are compared, since distant addresses can agree in the 32 bits of a hash.
int CompareObjects(void* first, void* second) {
  return first != nullptr && second != nullptr && TagOf(first) == TagOf(second) ? 0 : 1;
}

std::unique_ptr<NOXMABHashTable> NewTable(std::uint32_t bucketCount) {
  // At least one bucket, since `Grow` multiplies the count and would get nowhere from 0.
  auto table = std::make_unique<NOXMABHashTable>(HashObject, CompareObjects, std::max(bucketCount, 1U));
  Require(table->BucketCount() > 0);
  return table;
}

}  // namespace

MABListPtrNOXMABHLRObject::MABListPtrNOXMABHLRObject(std::span<NOXMABHLRObject* const> objects)
    : items_(static_cast<int>(objects.size())) {
  for (NOXMABHLRObject* object : objects) Append(object);
}

void MABListPtrNOXMABHLRObject::Append(NOXMABHLRObject* object) {
  Require(items_.Append(object) == NOXMABRawCollPV::Growth::kSucceeded);
}

MABHashTabNOXMABHLRObject::MABHashTabNOXMABHLRObject(std::uint32_t bucketCount) : table_(NewTable(bucketCount)) {}

MABHashTabNOXMABHLRObject& MABHashTabNOXMABHLRObject::operator=(const MABHashTabNOXMABHLRObject& other) {
  if (this != &other) *table_ = *other.table_;
  return *this;
}

bool MABHashTabNOXMABHLRObject::Insert(NOXMABHLRObject& object) {
  // Tested before inserting: with 8 buckets, the ninth object first makes them 32. A duplicate
  // that is then refused can trigger this too.
  if (table_->Size() >= table_->BucketCount()) Grow();
  return table_->Insert(&object);
}

NOXMABHLRObject* MABHashTabNOXMABHLRObject::Find(NOXMABHLRTag tag) const {
  // The table compares objects, not tags, so a temporary one carries the tag. Its null container
  // keeps it from being registered.
  NOXMABHLRObject probe(tag, nullptr);
  return static_cast<NOXMABHLRObject*>(table_->Locate(&probe));
}

void MABHashTabNOXMABHLRObject::DeleteAll() {
  for (NOXMABHashTableIterator place(*table_); void* object = place.Next();) {
    delete static_cast<NOXMABHLRObject*>(object);
  }
  // The pointers dangle by now, and hashing one would read a deleted object's tag.
  table_->RemoveAll();
}

void MABHashTabNOXMABHLRObject::Grow() {
  auto larger = NewTable(kGrowthFactor * table_->BucketCount());
  *larger = *table_;
  table_ = std::move(larger);
}
