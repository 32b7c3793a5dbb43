#pragma once

#include <cstdint>

class NOXMABThreads;

/// The process-wide list of the engine's thread objects, ordered by thread id, newest first among equal ids. Any
/// thread may use it: it has a lock of its own.
class NOXMABVYXThreadRegistry {
 public:
  struct Node {
    NOXMABThreads* thread;
    Node* next;
  };

  /// A null object is ignored.
  static void Register(NOXMABThreads* thread);
  static void Unregister(NOXMABThreads* thread);
  /// Moves an object to its place for the id that it has now.
  static void Reposition(NOXMABThreads* thread);
  static Node* Find(const NOXMABThreads* thread);
  /// Null when no object has that id.
  static NOXMABThreads* FindById(std::uint32_t id);
  /// The object of the calling thread, or null.
  static NOXMABThreads* Current();
  static std::uint32_t CurrentThreadId();
  /// A walk is only safe while no thread is made or destroyed.
  static Node* First();
  static Node* Next(const Node* node) { return node->next; }
};
