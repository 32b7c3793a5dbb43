/*
 * Keeps a singly linked list of thread objects sorted by id, so that a search by id can stop
 * early. The public methods take the registry lock and the helpers above them expect it to be held
 * already. Nodes belong to the registry; the thread objects do not.
 */
#include "system/threads/thread_registry.h"

#include <mutex>
#include <new>

#include "system/platform/os_thread.h"
#include "system/threads/threads.h"

namespace {

constinit std::mutex registryLock;
constinit NOXMABVYXThreadRegistry::Node* head = nullptr;

std::uint32_t IdOf(NOXMABThreads* thread) { return static_cast<std::uint32_t>(thread->GetThreadId()); }

/// The link that points to the first node whose id is `id` or more.
NOXMABVYXThreadRegistry::Node** PlaceFor(std::uint32_t id) {
  // Works on links rather than nodes, so the head needs no special case. With ids 40 and 70,
  // asking for 50 gives the link inside node 40, and asking for 90 gives the final null link.
  NOXMABVYXThreadRegistry::Node** link = &head;
  while (*link != nullptr && IdOf((*link)->thread) < id) link = &(*link)->next;
  return link;
}

// Compares objects, not ids: Reposition runs after the id has changed, when a search by id would
// look in the wrong place.
NOXMABVYXThreadRegistry::Node** LinkTo(const NOXMABThreads* thread) {
  NOXMABVYXThreadRegistry::Node** link = &head;
  while (*link != nullptr && (*link)->thread != thread) link = &(*link)->next;
  return link;
}

void Insert(NOXMABVYXThreadRegistry::Node* node) {
  NOXMABVYXThreadRegistry::Node** link = PlaceFor(IdOf(node->thread));
  node->next = *link;
  *link = node;
}

NOXMABVYXThreadRegistry::Node* Unlink(const NOXMABThreads* thread) {
  NOXMABVYXThreadRegistry::Node** link = LinkTo(thread);
  NOXMABVYXThreadRegistry::Node* node = *link;
  if (node != nullptr) *link = node->next;
  return node;
}

}  // namespace

void NOXMABVYXThreadRegistry::Register(NOXMABThreads* thread) {
  if (thread == nullptr) return;
  // Without memory the object simply stays unregistered, and FindById will not see it.
  auto* node = new (std::nothrow) Node{thread, nullptr};
  if (node == nullptr) return;
  const std::lock_guard guard(registryLock);
  Insert(node);
}

void NOXMABVYXThreadRegistry::Unregister(NOXMABThreads* thread) {
  const std::lock_guard guard(registryLock);
  delete Unlink(thread);
}

void NOXMABVYXThreadRegistry::Reposition(NOXMABThreads* thread) {
  const std::lock_guard guard(registryLock);
  // Reuses the node, so a move cannot fail for lack of memory.
  if (Node* node = Unlink(thread)) Insert(node);
}

NOXMABVYXThreadRegistry::Node* NOXMABVYXThreadRegistry::Find(const NOXMABThreads* thread) {
  const std::lock_guard guard(registryLock);
  return *LinkTo(thread);
}

NOXMABThreads* NOXMABVYXThreadRegistry::FindById(std::uint32_t id) {
  const std::lock_guard guard(registryLock);
  const Node* node = *PlaceFor(id);
  // PlaceFor may stop at a larger id, so the match is checked.
  return node != nullptr && IdOf(node->thread) == id ? node->thread : nullptr;
}

NOXMABThreads* NOXMABVYXThreadRegistry::Current() { return FindById(CurrentThreadId()); }

std::uint32_t NOXMABVYXThreadRegistry::CurrentThreadId() { return CurrentOsThreadId(); }

NOXMABVYXThreadRegistry::Node* NOXMABVYXThreadRegistry::First() {
  const std::lock_guard guard(registryLock);
  return head;
}
