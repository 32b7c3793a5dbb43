/*
 * Collects callbacks and runs them once no other transaction of their kind is open. `Create`
 * pushes onto one stack shared by the process; `Close` takes the transaction off it, then passes
 * its actions to the nearest remaining one of the kind or calls them. Transactions may close out
 * of order, since removal works at any depth. The stack and the action lists begin in fixed
 * storage and move to pooled arrays when they outgrow it.
 */
#include "system/core/transaction.h"

#include <algorithm>
#include <iterator>

#include "system/core/internal_error.h"
#include "system/memory/arrays.h"
#include "system/memory/pool/locks.h"

namespace {

constexpr std::uint32_t kFixedStack = 8;

/// The open transactions, bottom first. Its arrays come from the byte-array pool once it outgrows the fixed one.
struct OpenStack {
  NOXMABVYXTransaction* fixed[kFixedStack] = {};
  NOXMABVYXTransaction** entries = fixed;
  std::uint32_t capacity = kFixedStack;
  std::uint32_t count = 0;
  std::uint32_t kindsMask = 0;  ///< The kinds opened since the stack was last empty.
  std::uint32_t serials = 0;
};

// Initialised at compile time, so it is usable before any dynamic initialiser runs.
constinit OpenStack stack;

// An item may be a pointer (the stack of open transactions), whose size the check takes for a mistake.
template <class Item>
Item* NewArray(std::uint32_t count) {
  return reinterpret_cast<Item*>(NOXMABVYXNewByteArray(count * sizeof(Item)));  // NOLINT(bugprone-sizeof-expression)
}

template <class Item>
void DeleteArray(Item* array, std::uint32_t count) {
  NOXMABVYXDeleteByteArray(array, count * sizeof(Item));  // NOLINT(bugprone-sizeof-expression)
}

void Push(NOXMABVYXTransaction* transaction) {
  // The ninth open transaction moves the stack from its 8 fixed slots to a pooled array of 16. The
  // fixed array must not be handed to the pool.
  if (stack.count == stack.capacity) {
    auto** grown = NewArray<NOXMABVYXTransaction*>(2 * stack.capacity);
    Require(grown != nullptr);
    std::copy_n(stack.entries, stack.count, grown);
    if (stack.entries != stack.fixed) DeleteArray(stack.entries, stack.capacity);
    stack.entries = grown;
    stack.capacity *= 2;
  }
  stack.entries[stack.count++] = transaction;
  stack.kindsMask |= transaction->Kind();
}

/// False when the transaction is not on the stack.
bool Remove(NOXMABVYXTransaction* transaction) {
  NOXMABVYXTransaction** end = stack.entries + stack.count;
  // `base()` points one past the match, so the start of the array means no match. With A, B, C on
  // the stack and B closing, it points at C, and the copy below moves C into B's slot.
  NOXMABVYXTransaction** found =
      std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(stack.entries), transaction).base();
  if (found == stack.entries) return false;
  std::copy(found, end, found - 1);
  // The mask is cleared only here, because the removal of one transaction does not tell whether
  // another of its kind is still open.
  if (--stack.count == 0) {
    stack.kindsMask = 0;
    if (stack.entries != stack.fixed) DeleteArray(stack.entries, stack.capacity);
    stack.entries = stack.fixed;
    stack.capacity = kFixedStack;
  }
  return true;
}

}  // namespace

NOXMABVYXTransaction::NOXMABVYXTransaction(std::uint32_t kind) : serial_(++stack.serials), kind_(kind) {}

NOXMABVYXTransaction* NOXMABVYXTransaction::Create(std::uint32_t kind, bool exclusive) {
  Require(std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds));
  // Checked before anything is made, so that the error leaves nothing behind.
  Require(!exclusive || FindOpen(kind, false) == nullptr);
  auto* transaction = new NOXMABVYXTransaction(kind);
  const HeldLock held(NOXMABVYXGetGlobalLock());
  Push(transaction);
  return transaction;
}

NOXMABVYXTransaction* NOXMABVYXTransaction::FindOpen(std::uint32_t kind, bool oldest) {
  // A clear bit proves that none is open. A set bit may be left from a closed transaction, so the
  // search still has to follow.
  if ((stack.kindsMask & kind) == 0) return nullptr;
  const auto ofKind = [kind](const NOXMABVYXTransaction* open) { return open->Kind() == kind; };
  NOXMABVYXTransaction** end = stack.entries + stack.count;
  if (oldest) {
    NOXMABVYXTransaction** found = std::find_if(stack.entries, end, ofKind);
    return found != end ? *found : nullptr;
  }
  const auto found = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(stack.entries), ofKind);
  return found.base() != stack.entries ? *found : nullptr;
}

std::uint32_t NOXMABVYXTransaction::OpenCount() { return stack.count; }

std::uint32_t NOXMABVYXTransaction::StackCapacity() { return stack.capacity; }

// A virtual call from a destructor stays in this class, so an override of `Close` in a derived
// class is not reached from here.
NOXMABVYXTransaction::~NOXMABVYXTransaction() {
  if (!closed_) Close();
}

void NOXMABVYXTransaction::AddAction(Action action) {
  if (std::find(std::make_reverse_iterator(actions_ + count_), std::make_reverse_iterator(actions_), action).base() !=
      actions_) {
    return;
  }
  // The third distinct action moves the list from its two inline slots to a pooled array of four.
  if (count_ == capacity_) {
    Action* grown = NewArray<Action>(2 * capacity_);
    Require(grown != nullptr);
    std::copy_n(actions_, count_, grown);
    if (actions_ != inline_) DeleteArray(actions_, capacity_);
    actions_ = grown;
    capacity_ *= 2;
  }
  actions_[count_++] = action;
}

void NOXMABVYXTransaction::Close() {
  if (closed_) return;
  // Set before anything runs, so that an action which closes this transaction again returns at
  // once.
  closed_ = true;
  {
    const HeldLock held(NOXMABVYXGetGlobalLock());
    // The removal must come before the search: otherwise `FindOpen` could answer this very
    // transaction, and its actions would be dropped instead of run.
    if (Remove(this) && count_ != 0) {
      NOXMABVYXTransaction* outer = FindOpen(kind_, false);
      // Both branches go backwards. Actions A, B run here as B, A; handed to an empty outer list,
      // they arrive as B, A.
      for (std::uint32_t index = count_; index-- > 0;) {
        if (outer != nullptr) {
          outer->AddAction(actions_[index]);
        } else {
          actions_[index]();
        }
      }
    }
  }
  ReleaseActions();
}

void NOXMABVYXTransaction::ReleaseActions() {
  // The pool needs the capacity that the array was allocated with, so it is reset only afterwards.
  if (actions_ != inline_) DeleteArray(actions_, capacity_);
  actions_ = nullptr;
  capacity_ = count_ = 0;
}
