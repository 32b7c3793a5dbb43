#pragma once

#include "PublicInterfaces/export.h"

enum class tavik_hidden_line_style { kNone = 0, kDashed = 1, kColored = 2 };

/// How a computation is to be done. Lengths are in model units.
class TAVIK_EXPORT tavik_options {
 public:
  /// Exactly 1, the default: the sag and the resolution follow from the size of the model, and a successful
  /// computation writes them here. With any other value those given are used, and the computation fails before it
  /// starts unless both are finite and positive and the resolution is at most 1000 times the sag: a sag of 0 would
  /// need endless chords, and a sag far below the resolution makes work without end.
  int get_self_calibrate() const { return selfCalibrate_; }
  void set_self_calibrate(int selfCalibrate) { selfCalibrate_ = selfCalibrate; }

  /// How far the chords with which the computation follows a curve may lie from it.
  double get_sag_resolution() const { return sagResolution_; }
  void set_sag_resolution(double sag) { sagResolution_ = sag; }

  /// The distance below which two points are one. A stretch whose parameter interval is shorter gives no result.
  double get_resolution() const { return resolution_; }
  void set_resolution(double resolution) { resolution_ = resolution; }

  /// An edge counts as smooth when the cosine of the angle between the normals of its faces exceeds this.
  /// At the default, 1, no edge does.
  double get_smooth_cosine() const { return smoothCosine_; }
  void set_smooth_cosine(double cosine) { smoothCosine_ = cosine; }

  /// These two are for the journal alone, and change no result.
  tavik_hidden_line_style get_hidden_line_style() const { return hiddenLineStyle_; }
  void set_hidden_line_style(tavik_hidden_line_style style) { hiddenLineStyle_ = style; }
  int get_use_approx_surface() const { return useApproxSurface_; }
  void set_self_approx_surface(int use) { useApproxSurface_ = use; }

 private:
  tavik_hidden_line_style hiddenLineStyle_ = tavik_hidden_line_style::kNone;
  double sagResolution_ = 0.02;
  double resolution_ = 0.001;
  int selfCalibrate_ = 1;
  int useApproxSurface_ = 1;
  double smoothCosine_ = 1;
};
