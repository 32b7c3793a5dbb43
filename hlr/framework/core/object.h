#pragma once

#include <cstdint>
#include <iosfwd>

class NOXMABHLRContainer;

/// What identifies an object: a number, or the address of the kernel entity that it stands for.
class NOXMABHLRTag {
 public:
  NOXMABHLRTag(int id) : key_(id), hash_(id) {}
  NOXMABHLRTag(const void* address) : key_(reinterpret_cast<std::intptr_t>(address)), hash_(key_ >> kAlignmentBits) {}

  std::int64_t GetKey() const { return key_; }
  std::int64_t GetHash() const { return hash_; }
  bool operator==(const NOXMABHLRTag&) const = default;

 private:
  static constexpr int kAlignmentBits = 3;

  std::int64_t key_;
  std::int64_t hash_;
};

/// Root of everything that a scene is made of. Other objects point to it, so it is neither copied nor moved.
class NOXMABHLRObject {
 public:
  /// Registers with `container`, unless that is null.
  NOXMABHLRObject(NOXMABHLRTag tag, NOXMABHLRContainer* container);
  NOXMABHLRObject(const NOXMABHLRObject&) = delete;
  NOXMABHLRObject& operator=(const NOXMABHLRObject&) = delete;
  virtual ~NOXMABHLRObject() = default;

  virtual void DumpToCout(int level) const;
  /// From level 1 on, the container is written too.
  virtual void Dump(std::ostream& out, int level) const;

  const NOXMABHLRTag& GetTag() const { return tag_; }
  NOXMABHLRContainer* GetContainer() const { return container_; }

 protected:
  void RegisterWith(NOXMABHLRContainer* container);

 private:
  NOXMABHLRTag tag_;
  NOXMABHLRContainer* container_ = nullptr;
};

/// Root of the places in which objects are registered.
class NOXMABHLRContainer {
 public:
  NOXMABHLRContainer() = default;
  NOXMABHLRContainer(const NOXMABHLRContainer&) = delete;
  NOXMABHLRContainer& operator=(const NOXMABHLRContainer&) = delete;
  virtual ~NOXMABHLRContainer() = default;

  /// Called while `object` is still being constructed: only its tag may be read.
  virtual void Register(NOXMABHLRObject& object) = 0;
};
