/*
 * Describes which parts of a curve evaluation are wanted and carries the values that answer it.
 * The mask keeps one bit per derivative order, and the local result consults its mask at every
 * read and write of a component. A result therefore needs its mask, from the constructor or
 * `SetMask`, before its values are set.
 */
#pragma once

#include <cstdint>

#include "math/geometry/vectors/vector.h"
#include "system/core/internal_error.h"

/// What an evaluation of a curve can give. The value is the order of the derivative.
enum class NOXMABCrvComponent { kPoint, kFirstDerivative, kSecondDerivative, kThirdDerivative };

/// The components that are wanted of a curve. Combine the constants below: `kCrvPoint | kCrvFirstDerivative`.
class NOXMABCrvEvalMask {
 public:
  /// The point alone.
  constexpr NOXMABCrvEvalMask() = default;
  /// Bit k of `request` asks for the derivative of order k.
  static constexpr NOXMABCrvEvalMask FromRequest(int request) { return NOXMABCrvEvalMask(request & kAllBits); }

  constexpr void AddPoint() { bits_ |= Bit(kPoint); }
  constexpr void AddFirstDerivative() { bits_ |= Bit(kFirstDerivative); }
  constexpr void AddSecondDerivative() { bits_ |= Bit(kSecondDerivative); }
  constexpr void AddThirdDerivative() { bits_ |= Bit(kThirdDerivative); }
  // Leaves not even the point, unlike a default-made mask.
  constexpr void Clear() { bits_ = 0; }

  // The named queries below all come down to this bit test, so a component's enumerator value
  // decides its bit.
  constexpr bool HasSlot(NOXMABCrvComponent component) const { return (bits_ & Bit(component)) != 0; }
  constexpr bool HasPoint() const { return HasSlot(kPoint); }
  constexpr bool HasFirstDerivative() const { return HasSlot(kFirstDerivative); }
  constexpr bool HasSecondDerivative() const { return HasSlot(kSecondDerivative); }
  constexpr bool HasThirdDerivative() const { return HasSlot(kThirdDerivative); }

  // Gives the union and changes neither operand: point and second derivative, 1 and 4, give 5.
  constexpr NOXMABCrvEvalMask operator|(NOXMABCrvEvalMask other) const {
    return NOXMABCrvEvalMask(bits_ | other.bits_);
  }
  constexpr bool operator==(const NOXMABCrvEvalMask&) const = default;

 private:
  using enum NOXMABCrvComponent;
  // One bit for each of the four components. `FromRequest` drops higher bits, so a request of 18
  // becomes 2, the first derivative. A further component needs a wider value here.
  static constexpr std::uint32_t kAllBits = 0xf;

  // Private, so that outside code goes through `FromRequest` and no stray bits can upset the
  // comparison of masks.
  explicit constexpr NOXMABCrvEvalMask(std::uint32_t bits) : bits_(bits) {}
  // The order of the derivative is the shift: the second derivative gives 1 << 2, which is 4.
  static constexpr std::uint32_t Bit(NOXMABCrvComponent component) { return 1U << static_cast<int>(component); }

  // Bit 0 is set, so a default mask asks for the point.
  std::uint32_t bits_ = 1;
};

// These values must agree with `Bit`: 1, 2, 4 and 8 are the bits of orders 0 to 3.
inline constexpr auto kCrvNothing = NOXMABCrvEvalMask::FromRequest(0);
inline constexpr auto kCrvPoint = NOXMABCrvEvalMask::FromRequest(1);
inline constexpr auto kCrvFirstDerivative = NOXMABCrvEvalMask::FromRequest(2);
inline constexpr auto kCrvSecondDerivative = NOXMABCrvEvalMask::FromRequest(4);
inline constexpr auto kCrvThirdDerivative = NOXMABCrvEvalMask::FromRequest(8);

/// A curve evaluated at one parameter. Reading or writing a component that is not in the mask raises the internal
/// error.
class NOXMABCrvEvalLocal {
 public:
  // Starts with an empty mask, not with the mask's own default, so any access to a component
  // raises until `SetMask` is called.
  NOXMABCrvEvalLocal() = default;
  explicit NOXMABCrvEvalLocal(NOXMABCrvEvalMask mask) : mask_(mask) {}

  NOXMABCrvEvalMask GetMask() const { return mask_; }
  // The stored values stay untouched. A component that the new mask adds must be set before its
  // value means anything.
  void SetMask(NOXMABCrvEvalMask mask) { mask_ = mask; }

  NOXMABMathPoint GetPoint() const { return Checked(kPoint, point_); }
  NOXMABMathVector GetFirstDerivative() const { return Checked(kFirstDerivative, first_); }
  NOXMABMathVector GetSecondDerivative() const { return Checked(kSecondDerivative, second_); }
  NOXMABMathVector GetThirdDerivative() const { return Checked(kThirdDerivative, third_); }

  // The check runs before the assignment, so a refused write leaves the old point in place.
  void SetPoint(const NOXMABMathPoint& point) { point_ = Checked(kPoint, point); }
  void SetFirstDerivative(const NOXMABMathVector& vector) { first_ = Checked(kFirstDerivative, vector); }
  void SetSecondDerivative(const NOXMABMathVector& vector) { second_ = Checked(kSecondDerivative, vector); }
  void SetThirdDerivative(const NOXMABMathVector& vector) { third_ = Checked(kThirdDerivative, vector); }

 private:
  using enum NOXMABCrvComponent;

  // Serves getters and setters alike: the value passed in is the stored one for a read and the new
  // one for a write. It tests the mask only, not whether the component was ever set.
  template <class Value>
  Value Checked(NOXMABCrvComponent component, const Value& value) const {
    Require(mask_.HasSlot(component));
    return value;
  }

  NOXMABCrvEvalMask mask_ = kCrvNothing;
  NOXMABMathPoint point_;
  NOXMABMathVector first_;
  NOXMABMathVector second_;
  NOXMABMathVector third_;
};
