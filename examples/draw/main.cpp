// tavik-draw: reads a model, computes its hidden lines from one view, and writes them as an SVG picture.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "PublicInterfaces/tavik_api.h"
#include "examples/draw/arguments.h"
#include "examples/draw/draw_model.h"
#include "examples/draw/svg.h"
#include "host/math/resolutions.h"
#include "host/services/api_frame.h"
#include "host/topology/queries.h"

namespace {

/// Keeps the library started. Stopping it frees the bodies too.
struct StartedLibrary {
  StartedLibrary() {
    if (!api_initialize_hidden_line_removal().ok()) throw std::runtime_error("cannot start the library");
  }
  ~StartedLibrary() { api_terminate_hidden_line_removal(); }
};

/// Results are points of floats, so the library refuses a view or a model beyond their reach.
bool IsWithinFloats(const NOXposition& point) {
  constexpr double kFarthest = std::numeric_limits<float>::max();
  return std::abs(point.x()) <= kFarthest && std::abs(point.y()) <= kFarthest && std::abs(point.z()) <= kFarthest;
}

/// Below the kernel's resolution of lengths a model has no size from which to choose a tolerance or a view.
bool IsTooSmall(const NOXbox& box) { return !(box.diagonal().len() > NOXresabs); }

NOXbox BoxOf(const Model& model) {
  NOXbox box;
  const outcome result = InApiFrame([&] {
    for (const ModelBody& body : model.bodies) {
      const NOXbox unplaced = get_body_box(body.body);
      if (body.placements.empty()) box |= unplaced;
      for (const NOXtransf& placement : body.placements) box |= unplaced * placement;
    }
  });
  if (!result.ok())
    throw std::runtime_error(std::string("cannot measure the model: ") + find_err_mess(result.error_number()));
  return box;
}

View ChooseView(const Arguments& arguments, const NOXbox& box) {
  if (!arguments.eye && IsTooSmall(box)) throw std::runtime_error("the model is too small to have a tolerance");
  const NOXposition target = arguments.target.value_or(box.mid());
  const NOXposition eye = arguments.eye.value_or(target + box.diagonal().len() * NOXvector(1, -1, 1));
  if (same_point(eye, target)) throw std::runtime_error("the eye is on the target");
  return {eye, target, arguments.perspective};
}

/// Whether part of the box lies at or behind the plane through the eye that faces the target. In perspective the
/// library refuses a model whose geometry does.
bool ReachesBehindEye(const View& view, const NOXbox& box) {
  return box.extent_along(normalise(view.target - view.eye), view.eye).start_pt() <= 0;
}

/// The cause of a failed computation, among those that the library can only answer with its general failure.
std::optional<std::string> CauseOfFailure(const View& view, const NOXbox& box) {
  if (!IsWithinFloats(view.eye) || !IsWithinFloats(view.target)) {
    return "the eye or the target lies too far for the single precision of the results";
  }
  if (!IsWithinFloats(box.low()) || !IsWithinFloats(box.high())) {
    return "the model reaches too far for the single precision of the results";
  }
  if (view.perspective && box.contains(view.eye)) return "in perspective the eye must not lie within the model's box";
  if (view.perspective && ReachesBehindEye(view, box)) return "in perspective the model must lie wholly before the eye";
  if (IsTooSmall(box)) return "the model is too small to have a tolerance";
  return std::nullopt;
}

TimedDrawing DrawExplained(const Model& model, const View& view, const NOXbox& box) {
  try {
    return DrawModel(model, view);
  } catch (const std::runtime_error& failure) {
    const std::optional<std::string> cause = CauseOfFailure(view, box);
    if (!cause) throw;
    throw std::runtime_error(std::string(failure.what()) + ": " + *cause);
  }
}

void WriteWholeFileOrNone(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  const bool opened = file.is_open();
  file << text;
  file.close();
  if (file) return;
  if (opened && std::filesystem::is_regular_file(path)) std::filesystem::remove(path);
  throw std::runtime_error("cannot write " + path);
}

void Draw(const Arguments& arguments) {
  const StartedLibrary library;
  const Model model = ReadModelFile(arguments.modelPath);
  const NOXbox box = BoxOf(model);
  const auto [drawing, milliseconds] = DrawExplained(model, ChooseView(arguments, box), box);
  WriteWholeFileOrNone(arguments.outputPath, ToSvg(drawing));
  if (!arguments.outputPath.ends_with(".svg")) {
    std::fprintf(stderr, "tavik-draw: %s is written as SVG, but its name does not end in .svg\n",
                 arguments.outputPath.c_str());
  }
  std::printf("computed in %.3f ms\n", milliseconds);
}

}  // namespace

int main(int argc, const char* argv[]) try {
  const Arguments arguments = ParseArguments({argv + 1, argv + argc});
  if (arguments.help) {
    std::fputs(kUsage, stdout);
  } else {
    Draw(arguments);
  }
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::fprintf(stderr, "tavik-draw: %s\n", error.what());
  return EXIT_FAILURE;
}
