/*
 * Holds the values of a surface at one parameter, together with a bit mask that tells which of
 * them may be asked for. A caller joins the mask constants or translates a request number, hands
 * the mask to the local evaluation, and then writes and reads through the named accessors. These
 * look the component up in one table that gives its bit, so the derivatives of one order are
 * present or absent together. The accessors that take a component as an argument skip that check,
 * which lets a loop copy components without naming them.
 */
#pragma once

#include <array>
#include <cstdint>

#include "math/geometry/vectors/vector.h"
#include "system/core/internal_error.h"

/// What an evaluation of a surface can give.
enum class NOXMABSurComponent { kPoint, kDu, kDv, kNormal, kDuu, kDuv, kDvv, kDuuu, kDuuv, kDuvv, kDvvv };
// Must equal the number of enumerators above, since it sizes the arrays that are indexed by their
// values.
inline constexpr int kSurComponentCount = 11;

/// The components that are wanted of a surface. Combine the constants below: `kSurPoint | kSurNormal`.
class NOXMABSurEvalMask {
 public:
  // Powers of two, so that they combine by bitwise or. One bit covers a whole order:
  // kSecondDerivatives stands for kDuu, kDuv and kDvv.
  enum Bit : std::uint32_t {
    kPoint = 1,
    kFirstDerivatives = 2,
    kNormal = 4,
    kSecondDerivatives = 8,
    kThirdDerivatives = 16
  };

  /// The point alone.
  constexpr NOXMABSurEvalMask() = default;
  // Replaces the default bits, so a mask made from kNormal does not hold the point as well.
  explicit constexpr NOXMABSurEvalMask(Bit bit) : bits_(bit) {}
  /// Bit k of `request` asks for the derivatives of order k; the normal cannot be asked for in this way.
  static constexpr NOXMABSurEvalMask FromRequest(int request) {
    NOXMABSurEvalMask mask;
    // A new mask already holds the point; without this, request 2 would give the point besides the
    // first derivatives.
    mask.Clear();
    if (request & 1) mask.AddPoint();
    if (request & 2) mask.AddFirstDerivatives();
    // From here on the request bit and the stored bit differ, as the normal takes the value 4 in
    // the mask. Request 13 is 1 + 4 + 8 and sets kPoint, kSecondDerivatives and kThirdDerivatives,
    // so bits_ becomes 1 + 8 + 16 = 25.
    if (request & 4) mask.AddSecondDerivatives();
    if (request & 8) mask.AddThirdDerivatives();
    return mask;
  }

  constexpr void AddPoint() { bits_ |= kPoint; }
  constexpr void AddFirstDerivatives() { bits_ |= kFirstDerivatives; }
  constexpr void AddNormal() { bits_ |= kNormal; }
  constexpr void AddSecondDerivatives() { bits_ |= kSecondDerivatives; }
  constexpr void AddThirdDerivatives() { bits_ |= kThirdDerivatives; }
  constexpr void Clear() { bits_ = 0; }

  constexpr bool HasPoint() const { return (bits_ & kPoint) != 0; }
  constexpr bool HasFirstDerivatives() const { return (bits_ & kFirstDerivatives) != 0; }
  constexpr bool HasNormal() const { return (bits_ & kNormal) != 0; }
  constexpr bool HasSecondDerivatives() const { return (bits_ & kSecondDerivatives) != 0; }
  constexpr bool HasThirdDerivatives() const { return (bits_ & kThirdDerivatives) != 0; }
  // The value of the component is the index into the table: kDuv is 5, and entry 5 is
  // kSecondDerivatives.
  constexpr bool HasSlot(NOXMABSurComponent component) const {
    return (bits_ & kBitOfComponent[static_cast<int>(component)]) != 0;
  }

  // `other` is a copy, so the union can be built in it while both operands keep their bits.
  constexpr NOXMABSurEvalMask operator|(NOXMABSurEvalMask other) const {
    other.bits_ |= bits_;
    return other;
  }
  constexpr bool operator==(const NOXMABSurEvalMask&) const = default;

 private:
  // The entries follow the order of the enumerators of NOXMABSurComponent; whoever reorders or
  // extends those must do the same here.
  static constexpr Bit kBitOfComponent[kSurComponentCount] = {kPoint,
                                                              kFirstDerivatives,
                                                              kFirstDerivatives,
                                                              kNormal,
                                                              kSecondDerivatives,
                                                              kSecondDerivatives,
                                                              kSecondDerivatives,
                                                              kThirdDerivatives,
                                                              kThirdDerivatives,
                                                              kThirdDerivatives,
                                                              kThirdDerivatives};

  std::uint32_t bits_ = kPoint;
};

// Made by FromRequest because a default mask would hold the point.
inline constexpr auto kSurNothing = NOXMABSurEvalMask::FromRequest(0);
inline constexpr NOXMABSurEvalMask kSurPoint(NOXMABSurEvalMask::kPoint);
inline constexpr NOXMABSurEvalMask kSurFirstDerivatives(NOXMABSurEvalMask::kFirstDerivatives);
inline constexpr NOXMABSurEvalMask kSurNormal(NOXMABSurEvalMask::kNormal);
inline constexpr NOXMABSurEvalMask kSurSecondDerivatives(NOXMABSurEvalMask::kSecondDerivatives);
inline constexpr NOXMABSurEvalMask kSurThirdDerivatives(NOXMABSurEvalMask::kThirdDerivatives);

/// A surface evaluated at one parameter. The named accessors raise the internal error for a component that is not in
/// the mask.
class NOXMABSurEvalLocal {
 public:
  NOXMABSurEvalLocal() = default;
  explicit NOXMABSurEvalLocal(NOXMABSurEvalMask mask) : mask_(mask) {}

  NOXMABSurEvalMask GetMask() const { return mask_; }
  // Changes only what may be asked for by name. The stored vectors stay, so a component that the
  // new mask adds reads as whatever its place held before, until it is set.
  void SetMask(NOXMABSurEvalMask mask) { mask_ = mask; }

  // The point shares one array of vectors with the derivatives, so it is converted here and in
  // SetPoint.
  NOXMABMathPoint GetPoint() const { return AsPoint(Get(kPoint)); }
  NOXMABMathVector GetDu() const { return Get(kDu); }
  NOXMABMathVector GetDv() const { return Get(kDv); }
  NOXMABMathVector GetNormal() const { return Get(kNormal); }
  NOXMABMathVector GetDuu() const { return Get(kDuu); }
  NOXMABMathVector GetDuv() const { return Get(kDuv); }
  NOXMABMathVector GetDvv() const { return Get(kDvv); }
  NOXMABMathVector GetDuuu() const { return Get(kDuuu); }
  NOXMABMathVector GetDuuv() const { return Get(kDuuv); }
  NOXMABMathVector GetDuvv() const { return Get(kDuvv); }
  NOXMABMathVector GetDvvv() const { return Get(kDvvv); }

  void SetPoint(const NOXMABMathPoint& point) { Set(kPoint, AsVector(point)); }
  void SetDu(const NOXMABMathVector& vector) { Set(kDu, vector); }
  void SetDv(const NOXMABMathVector& vector) { Set(kDv, vector); }
  void SetNormal(const NOXMABMathVector& vector) { Set(kNormal, vector); }
  void SetDuu(const NOXMABMathVector& vector) { Set(kDuu, vector); }
  void SetDuv(const NOXMABMathVector& vector) { Set(kDuv, vector); }
  void SetDvv(const NOXMABMathVector& vector) { Set(kDvv, vector); }
  void SetDuuu(const NOXMABMathVector& vector) { Set(kDuuu, vector); }
  void SetDuuv(const NOXMABMathVector& vector) { Set(kDuuv, vector); }
  void SetDuvv(const NOXMABMathVector& vector) { Set(kDuvv, vector); }
  void SetDvvv(const NOXMABMathVector& vector) { Set(kDvvv, vector); }

  /// Any component, the point too, whatever the mask says.
  const NOXMABMathVector& GetVector(NOXMABSurComponent component) const {
    return components_[static_cast<int>(component)];
  }
  // Does not add the component to the mask: after a kDu is stored here, GetDu still raises the
  // error if the mask lacks the first derivatives.
  void SetVector(NOXMABSurComponent component, const NOXMABMathVector& vector) {
    components_[static_cast<int>(component)] = vector;
  }

 private:
  using enum NOXMABSurComponent;

  NOXMABMathVector Get(NOXMABSurComponent component) const {
    Require(mask_.HasSlot(component));
    return GetVector(component);
  }
  void Set(NOXMABSurComponent component, const NOXMABMathVector& vector) {
    Require(mask_.HasSlot(component));
    SetVector(component, vector);
  }

  NOXMABSurEvalMask mask_ = kSurNothing;
  // Indexed by the value of the component, with a place for each one whether or not the mask has
  // it.
  std::array<NOXMABMathVector, kSurComponentCount> components_;
};
