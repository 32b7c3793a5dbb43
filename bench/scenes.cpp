// tavik_bench: times api_tavik_compute on freshly read bodies, with everything the call does to them first, for the
// big scenes in bench/models and every view of the parts in tests/data/parts. One thread; a release build.
//
// Each iteration reads the bodies anew from the model's text, outside the timing, so no result of an earlier call
// is kept on them. `peak_MB` is the resident size at its highest during the scene: the process, the bodies and the
// call, with what the library keeps of earlier scenes; `growth_MB` is how far it rose above the size at the start.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "PublicInterfaces/tavik_api.h"
#include "examples/draw/draw_model.h"
#include "host/topology/editing.h"

namespace {

namespace fs = std::filesystem;

struct NamedView {
  std::string name;
  View view;
};

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The `view NAME parallel|perspective EYE TARGET` lines of a .views file.
std::vector<NamedView> ReadViews(const fs::path& path) {
  std::istringstream lines(ReadText(path));
  std::vector<NamedView> views;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string keyword, name, kind;
    double eye[3], target[3];
    words >> keyword;
    if (keyword != "view") continue;
    words >> name >> kind >> eye[0] >> eye[1] >> eye[2] >> target[0] >> target[1] >> target[2];
    if (!words) throw std::runtime_error("bad view line in " + path.string() + ": " + line);
    const View view{{eye[0], eye[1], eye[2]}, {target[0], target[1], target[2]}, kind == "perspective"};
    views.push_back({name, view});
  }
  return views;
}

/// A size in bytes from a line of /proc/self/status, such as "VmHWM:  1234 kB".
double StatusSize(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key)) return std::stod(line.substr(std::string_view(key).size())) * 1024;
  }
  return 0;
}

/// The resident size of the process at its highest since the last `ResetPeakResidentSize`, in bytes.
double PeakResidentSize() { return StatusSize("VmHWM:"); }

/// Answers the resident size now, from which the peak starts again.
double ResetPeakResidentSize() {
  malloc_trim(0);  // So that what an earlier scene freed does not count for this one.
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusSize("VmRSS:");
}

void DeleteBodies(const Model& model) {
  for (const ModelBody& body : model.bodies) {
    if (!api_delete_entity(body.body).ok()) throw std::runtime_error("cannot delete a body");
  }
}

/// The time of each part's view, for the summary after the run.
std::map<std::string, double>& PartTimes() {
  static std::map<std::string, double> times;
  return times;
}

void DrawScene(benchmark::State& state, const std::string& modelText, const View& view, const std::string& part) {
  const double atStart = ResetPeakResidentSize();
  double total = 0;
  for (auto _ : state) {
    const Model model = ParseModel(modelText);
    const TimedDrawing drawn = DrawModel(model, view);
    state.SetIterationTime(drawn.milliseconds / 1000);
    total += drawn.milliseconds;
    DeleteBodies(model);
  }
  constexpr double kMegabyte = 1024 * 1024;
  state.counters["peak_MB"] = PeakResidentSize() / kMegabyte;
  state.counters["growth_MB"] = (PeakResidentSize() - atStart) / kMegabyte;
  if (!part.empty()) PartTimes()[part] = total / static_cast<double>(state.iterations());
}

void RegisterScene(const std::string& name, const fs::path& model, const NamedView& view, bool isPart) {
  const std::string text = ReadText(model);
  const std::string part = isPart ? name : std::string();
  benchmark::RegisterBenchmark(
      name.c_str(), [text, view = view.view, part](benchmark::State& state) { DrawScene(state, text, view, part); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(isPart ? 0.05 : 0.5);
}

std::vector<fs::path> ModelsIn(const fs::path& folder) {
  std::vector<fs::path> models;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".model") models.push_back(entry.path());
  }
  std::sort(models.begin(), models.end());
  return models;
}

void RegisterAll() {
  const fs::path source(TAVIK_SOURCE_DIR);
  for (const fs::path& model : ModelsIn(source / "bench/models")) {
    const auto views = ReadViews(fs::path(model).replace_extension(".views"));
    RegisterScene("large/" + model.stem().string(), model, views.front(), false);
  }
  for (const fs::path& model : ModelsIn(source / "tests/data/parts")) {
    for (const NamedView& view : ReadViews(fs::path(model).replace_extension(".views"))) {
      RegisterScene("parts/" + model.stem().string() + "/" + view.name, model, view, true);
    }
  }
}

void PrintPartSummary() {
  std::vector<double> times;
  for (const auto& [name, time] : PartTimes()) times.push_back(time);
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  const auto slowest = std::max_element(PartTimes().begin(), PartTimes().end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
  std::printf("parts: %zu views, median %.3f ms, slowest %.3f ms (%s)\n", times.size(), times[times.size() / 2],
              slowest->second, slowest->first.c_str());
}

}  // namespace

int main(int argc, char** argv) try {
  if (!api_initialize_hidden_line_removal().ok()) throw std::runtime_error("cannot start the library");
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintPartSummary();
  api_terminate_hidden_line_removal();
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "tavik_bench: %s\n", error.what());
  return 1;
}
