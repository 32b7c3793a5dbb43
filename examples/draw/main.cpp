// tavik-draw: reads a model, computes its hidden lines from one view, and writes them as an SVG picture.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "PublicInterfaces/tavik_api.h"
#include "examples/draw/arguments.h"
#include "examples/draw/draw_model.h"
#include "examples/draw/svg.h"
#include "host/topology/queries.h"

namespace {

/// Keeps the library started. Stopping it frees the bodies too.
struct StartedLibrary {
  StartedLibrary() {
    if (!api_initialize_hidden_line_removal().ok()) throw std::runtime_error("cannot start the library");
  }
  ~StartedLibrary() { api_terminate_hidden_line_removal(); }
};

NOXbox BoxOf(const Model& model) {
  NOXbox box;
  for (const ModelBody& body : model.bodies) {
    const NOXbox unplaced = get_body_box(body.body);
    if (body.placements.empty()) box |= unplaced;
    for (const NOXtransf& placement : body.placements) box |= unplaced * placement;
  }
  return box;
}

View ChooseView(const Arguments& arguments, const Model& model) {
  const NOXbox box = BoxOf(model);
  const NOXposition target = arguments.target.value_or(box.mid());
  const NOXposition eye = arguments.eye.value_or(target + box.diagonal().len() * NOXvector(1, -1, 1));
  if (same_point(eye, target)) throw std::runtime_error("the eye is on the target");
  return {eye, target, arguments.perspective};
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
  const auto [drawing, milliseconds] = DrawModel(model, ChooseView(arguments, model));
  WriteWholeFileOrNone(arguments.outputPath, ToSvg(drawing));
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
