#pragma once

/// A link of a doubly linked ring, placed at the start of a raw block. A link on its own serves as a ring's head.
struct RingLink {
  constexpr RingLink() = default;
  RingLink(const RingLink&) = delete;
  RingLink& operator=(const RingLink&) = delete;

  bool IsAlone() const { return next == this; }

  void InsertAfter(RingLink& head) {
    previous = &head;
    next = head.next;
    next->previous = this;
    head.next = this;
  }

  void Unlink() {
    previous->next = next;
    next->previous = previous;
    previous = next = this;
  }

  RingLink* previous = this;
  RingLink* next = this;
};
