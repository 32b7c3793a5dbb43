/*
 * Finds the model files of the tests by listing two folders under the source directory, and turns
 * a model's name into a path and then into loaded bodies.
 */
#include "tests/support/gallery.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr char kPartsFolder[] = TAVIK_SOURCE_DIR "/tests/data/parts/";
constexpr char kLargeFolder[] = TAVIK_SOURCE_DIR "/bench/models/";

std::vector<std::string> ModelsIn(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".model") names.push_back(entry.path().stem());
  }
  // The order in which a directory is iterated is unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> GalleryParts() { return ModelsIn(kPartsFolder); }
std::vector<std::string> LargeModels() { return ModelsIn(kLargeFolder); }

std::string GalleryPath(const std::string& name, const std::string& extension) {
  const std::string part = kPartsFolder + name + extension;
  // A part wins over a large model of the same name. The fallback is not checked, so an unknown
  // name yields a path to no file.
  return std::filesystem::exists(part) ? part : kLargeFolder + name + extension;
}

Model LoadModel(const std::string& name) { return ReadModelFile(GalleryPath(name)); }
BODY* LoadBody(const std::string& name) { return LoadModel(name).bodies.front().body; }

std::string HostileModelPath(const std::string& name) {
  return TAVIK_SOURCE_DIR "/tests/data/hostile/" + name + ".model";
}
