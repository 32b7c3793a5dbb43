// A debugging aid: a face's parameter plane as a Scheme script for the kernel's viewer.

#include "PublicInterfaces/tavik_utils.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/loop_queries.h"
#include "host/topology/traversal.h"

namespace {

// A share of the longer side of the range: sides of 2 and 1 give a spacing of 0.1 in both
// directions.
constexpr double kGridFraction = 0.05;
constexpr double kLabelOffset = 0.2;
// Ten steps give eleven points, both ends included.
constexpr int kPcurveSteps = 10;

constexpr const char* kGrey = "0.5 0.5 0.5";
constexpr const char* kWhite = "1.0 1.0 1.0";
constexpr const char* kBlack = "0.0 0.0 0.0";

/// The surface's range, with the face's own where that has no end.
NOXpar_box range_to_draw(const FACE* face) {
  const NOXpar_box range = face->geometry()->equation().param_range();
  const NOXpar_box own = sg_get_face_par_box(face);
  // Decides for u and v separately, so a surface without end in one direction keeps its range in
  // the other. If the face's box is not finite either, -1 to 1 stands in, since the grid loops
  // need an end to stop at.
  const auto finiteRange = [&](par_axis axis) {
    if (range[axis].finite()) return range[axis];
    return own[axis].finite() ? own[axis] : NOXinterval(-1, 1);
  };
  return {finiteRange(par_axis::kU), finiteRange(par_axis::kV)};
}

class PcurveScript {
 public:
  PcurveScript(std::FILE* file, const NOXpar_box& range) : file_(file), range_(range) {}

  void write_background() const {
    std::fputs("; --- set up the view\n(view:dl)\n(view:set-bg-color (color:rgb 0.1 0.1 0.4))\n\n", file_);
    std::fputs("; --- draw the gridlines\n", file_);
    for (const par_axis axis : kParAxes) write_grid(axis);
    std::fputs("\n\n; --- draw the surface extents\n", file_);
    for (const par_axis axis : kParAxes) {
      write_line(axis, range_[axis].start_pt(), kWhite);
      write_line(axis, range_[axis].end_pt(), kWhite);
    }
    // The axes are drawn even where 0 lies outside the range.
    for (const par_axis axis : kParAxes) write_line(axis, 0, kBlack);
    write_label("U", {range_.high().u + kLabelOffset, 0});
    write_label("V", {0, range_.high().v + kLabelOffset});
  }

  void write_pcurve(int number, const COEDGE& coedge) const {
    const pcurve& track = coedge.geometry()->equation();
    std::fprintf(file_, "\n\n; --- pcurve #%d\n", number);
    std::fprintf(file_, "; --- %s curve wrt the coedge\n", coedge.sign_along_curve() > 0 ? "forward" : "reversed");
    // The kernel's pcurves always run with their coedges.
    std::fputs("; --- forward pcurve\n(define pcurve (dl-item:polyline (list ", file_);
    for (int step = 0; step <= kPcurveSteps; ++step) {
      // The factor 1.0 keeps the division from being one of integers, which would put steps 0 to 9
      // all at the start.
      const NOXpar_pos uv = track.eval_position(coedge.param_range().interpolate(1.0 * step / kPcurveSteps));
      std::fprintf(file_, "(position %g %g %lf)", uv.u, uv.v, 0.0);
    }
    std::fputs(")))\n(dl-item:set-color pcurve (color:rgb 0.0 1.0 0.0))\n(ro:set-line-width pcurve 3)\n", file_);
    std::fprintf(file_, "(define start_point (dl-item:point (position %g %g %g)))\n", track.start().u, track.start().v,
                 0.0);
  }

 private:
  /// Lines at the multiples of the spacing: from 0 upward, then from 0 downward.
  void write_grid(par_axis axis) const {
    const double spacing = kGridFraction * std::max(range_.u_range().length(), range_.v_range().length());
    // A spacing of zero would keep the loops below from advancing; the negated test turns away a
    // NaN as well.
    if (!(spacing > 0)) return;
    for (double value = 0; value <= range_[axis].end_pt(); value += spacing) write_line(axis, value, kGrey);
    for (double value = 0; value >= range_[axis].start_pt(); value -= spacing) write_line(axis, value, kGrey);
  }

  void write_line(par_axis axis, double value, const char* colour) const {
    NOXpar_pos from = range_.low();
    NOXpar_pos to = range_.high();
    // Both corners get the same value on this axis, so the line spans the other one: u = 0.5 in a
    // box from (0, 0) to (1, 2) runs from (0.5, 0) to (0.5, 2).
    from[axis] = to[axis] = value;
    std::fprintf(file_, "(define grid_line (dl-item:polyline (list (position %lf %lf %lf) (position %lf %lf %lf))))\n",
                 from.u, from.v, 0.0, to.u, to.v, 0.0);
    // The script reuses the name grid_line, so the colour must be set before the next line takes
    // the name over.
    std::fprintf(file_, "(dl-item:set-color grid_line (color:rgb %s))\n", colour);
  }

  void write_label(const char* text, const NOXpar_pos& at) const {
    std::fprintf(file_, "(define dt (dl-item:text (position %lf %lf %lf) \"%s\"))\n", at.u, at.v, 0.0, text);
    std::fputs("(dl-item:set-color dt (color:rgb   1.0 1.0 1.0))\n", file_);
  }

  std::FILE* file_;
  NOXpar_box range_;
};

}  // namespace

bool Tavik_Utils::draw_face_pcurves(FACE* face, std::FILE* file) {
  if (!file) return false;
  // A face without a surface counts as success, and nothing is written.
  if (!face->geometry()) return true;
  const PcurveScript script(file, range_to_draw(face));
  script.write_background();
  int number = 0;
  ForEachCoedge(face, [&](COEDGE* coedge) {
    // The pcurve is added to the coedge itself, so drawing can change the model. The number goes
    // up only for a coedge that is drawn, which keeps the numbers consecutive.
    sg_add_pcurve_to_coedge(coedge);
    if (coedge->geometry()) script.write_pcurve(number++, *coedge);
  });
  return true;
}
