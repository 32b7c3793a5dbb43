#pragma once

/// Range over records that are linked through the member `kNext`, up to a null link or, in a ring, once round.
/// The link is read after the body of the loop has run: records inserted behind the current one are visited too.
template <class Record, auto kNext = &Record::next>
class Chain {
 public:
  struct End {};

  class Iterator {
   public:
    explicit Iterator(Record* first) : first_(first), current_(first) {}

    Record& operator*() const { return *current_; }
    bool operator==(End) const { return current_ == nullptr; }
    Iterator& operator++() {
      current_ = current_->*kNext;
      if (current_ == first_) current_ = nullptr;
      return *this;
    }

   private:
    Record* first_;
    Record* current_;
  };

  explicit Chain(Record* first) : first_(first) {}

  Iterator begin() const { return Iterator(first_); }
  End end() const { return {}; }

  int Count() const {
    int count = 0;
    for (Iterator it = begin(); it != end(); ++it) ++count;
    return count;
  }

  /// The first record that passes the test, or null.
  template <class Test>
  Record* Find(Test test) const {
    for (Record& record : *this) {
      if (test(record)) return &record;
    }
    return nullptr;
  }

  template <class Test>
  bool Any(Test test) const {
    return Find(test) != nullptr;
  }

 private:
  Record* first_;
};

/// A list of records, linked through `next`, that grows at its tail.
template <class Record>
struct AppendList {
  Record* first = nullptr;
  Record* last = nullptr;

  void Append(Record& record) {
    (last ? last->next : first) = &record;
    last = &record;
  }
};
