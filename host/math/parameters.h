/*
 * Provides the arithmetic of a surface's parameter plane, keeping positions and displacements as
 * separate types so that subtracting two positions gives a displacement and adding one to a
 * position gives a position. Indexing by axis lets the same code serve u and v. The box pairs two
 * intervals and inherits their rules for empty and unbounded ranges. Nothing here knows about a
 * surface's period, so callers must bring parameters into the same period first.
 */
#pragma once

#include "host/math/interval.h"

/// One of a surface's two parameters.
enum class par_axis { kU, kV };

// Lets a loop visit both axes, u first.
inline constexpr par_axis kParAxes[] = {par_axis::kU, par_axis::kV};

constexpr par_axis other(par_axis axis) { return axis == par_axis::kU ? par_axis::kV : par_axis::kU; }

/// A displacement in a surface's parameter plane.
struct NOXpar_vec {
  double du = 0;
  double dv = 0;

  constexpr double operator[](par_axis axis) const { return axis == par_axis::kU ? du : dv; }
  // Returns a reference, so a step can be assigned through an axis chosen at run time.
  constexpr double& operator[](par_axis axis) { return axis == par_axis::kU ? du : dv; }
  // Length in the parameter plane, not on the surface, where equal steps in u and v may cover
  // different distances.
  double len() const { return std::sqrt(du * du + dv * dv); }
};

/// A point of a surface's parameter plane.
struct NOXpar_pos {
  double u = 0;
  double v = 0;

  constexpr double operator[](par_axis axis) const { return axis == par_axis::kU ? u : v; }
  constexpr double& operator[](par_axis axis) { return axis == par_axis::kU ? u : v; }
};

constexpr NOXpar_vec operator+(const NOXpar_vec& a, const NOXpar_vec& b) { return {a.du + b.du, a.dv + b.dv}; }
constexpr NOXpar_vec operator-(const NOXpar_vec& a, const NOXpar_vec& b) { return {a.du - b.du, a.dv - b.dv}; }
constexpr NOXpar_vec operator-(const NOXpar_vec& d) { return {-d.du, -d.dv}; }
constexpr NOXpar_vec operator*(double k, const NOXpar_vec& d) { return {k * d.du, k * d.dv}; }
constexpr NOXpar_vec operator-(const NOXpar_pos& a, const NOXpar_pos& b) { return {a.u - b.u, a.v - b.v}; }
constexpr NOXpar_pos operator+(const NOXpar_pos& p, const NOXpar_vec& d) { return {p.u + d.du, p.v + d.dv}; }
constexpr NOXpar_pos operator-(const NOXpar_pos& p, const NOXpar_vec& d) { return {p.u - d.du, p.v - d.dv}; }

constexpr double dot(const NOXpar_vec& a, const NOXpar_vec& b) { return a.du * b.du + a.dv * b.dv; }
/// Positive when `b` points to the left of `a`.
constexpr double cross(const NOXpar_vec& a, const NOXpar_vec& b) { return a.du * b.dv - a.dv * b.du; }

/// A rectangle of a surface's parameter plane. It starts empty.
class NOXpar_box {
 public:
  constexpr NOXpar_box() = default;
  constexpr NOXpar_box(const NOXinterval& u, const NOXinterval& v) : u_(u), v_(v) {}
  constexpr explicit NOXpar_box(const NOXpar_pos& point) : u_(point.u), v_(point.v) {}

  constexpr const NOXinterval& u_range() const { return u_; }
  constexpr const NOXinterval& v_range() const { return v_; }
  constexpr const NOXinterval& operator[](par_axis axis) const { return axis == par_axis::kU ? u_ : v_; }
  // One empty direction is enough, even if the other holds values.
  constexpr bool empty() const { return u_.empty() || v_.empty(); }
  // A default box counts as finite, since its ends 1 and 0 are bounded; test empty() separately.
  constexpr bool finite() const { return u_.finite() && v_.finite(); }
  constexpr NOXpar_pos low() const { return {u_.start_pt(), v_.start_pt()}; }
  constexpr NOXpar_pos high() const { return {u_.end_pt(), v_.end_pt()}; }
  // Needs a finite box: a direction unbounded at both ends gives NaN.
  constexpr NOXpar_pos mid() const { return {u_.mid_pt(), v_.mid_pt()}; }

  constexpr bool contains(const NOXpar_pos& point, double tolerance = 0) const {
    return u_.contains(point.u, tolerance) && v_.contains(point.v, tolerance);
  }
  // An empty direction stays empty under a shift.
  constexpr NOXpar_box operator+(const NOXpar_vec& shift) const { return {u_ + shift.du, v_ + shift.dv}; }
  // Grows to the enclosing rectangle, not the exact union: 0 to 1 in both directions joined with
  // the point (3, 0.5) gives u 0 to 3 and v 0 to 1.
  constexpr NOXpar_box& operator|=(const NOXpar_box& other) { return *this = {u_ | other.u_, v_ | other.v_}; }
  // Starting from a default box, the first point becomes the whole box.
  constexpr NOXpar_box& operator|=(const NOXpar_pos& point) { return *this |= NOXpar_box(point); }

 private:
  NOXinterval u_;
  NOXinterval v_;
};
