/*
 * Runs the hidden-line computation on a model and turns the resulting edges into polylines on
 * paper. DrawModel chooses the form of the scene, then Draw times the library, projects the
 * results and frees them. The drawing holds points of its own, so it outlives the entities it came
 * from.
 */
#include "examples/draw/draw_model.h"

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>

#include "PublicInterfaces/tavik_api.h"
#include "host/services/api_frame.h"

namespace {

/// The bodies are to keep no copy of the results.
constexpr int kNoToken = 0;

/// A model's bodies with their placements, in the form that the library takes.
class Occurrences {
 public:
  explicit Occurrences(const Model& model) {
    // Each body gives one occurrence: one with two placements gets a list of two transforms, one
    // with none a list holding a single null.
    for (const ModelBody& body : model.bodies) {
      VOID_LIST transforms;
      for (const NOXtransf& placement : body.placements) transforms.add(&transforms_.emplace_back(placement));
      if (transforms.empty()) transforms.add(nullptr);  // The identity.
      list_.add(&occurrences_.emplace_back(body.body, transforms));
    }
  }

  const VOID_LIST& list() const { return list_; }

 private:
  // The lists hold addresses of elements of these deques. A deque's emplace_back leaves earlier
  // elements where they are; a growing vector would move them and leave the addresses dangling.
  std::deque<NOXtransf> transforms_;
  std::deque<qiv_body_occurrence> occurrences_;
  VOID_LIST list_;
};

void ThrowOnFailure(const outcome& result, const std::string& action) {
  if (!result.ok()) throw std::runtime_error("cannot " + action + ": " + find_err_mess(result.error_number()));
}

outcome LoseAll(const ENTITY_LIST& entities) {
  return InApiFrame([&] {
    for (ENTITY* entity : entities) entity->lose();
  });
}

/// `scene` is a list of bodies or a list of occurrences.
template <class List>
TimedDrawing Draw(const List& scene, const View& view) {
  tavik_options options;
  ENTITY_LIST results;
  const auto start = std::chrono::steady_clock::now();
  ThrowOnFailure(api_tavik_compute(scene, kNoToken, view.eye, view.target, view.perspective, results, &options),
                 "compute the hidden lines");
  // Read before the projection and the freeing, so neither counts in the time.
  const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;

  // Has to come before LoseAll, as it reads the points out of the entities.
  TimedDrawing drawn{ProjectResults(results, view), time.count()};
  ThrowOnFailure(LoseAll(results), "free the results");
  return drawn;
}

Polyline Project(const TAVIK_EDGE& edge, const PaperProjection& projection) {
  Polyline line;
  line.reserve(edge.GetNPoints());
  const float* point = edge.GetTabPoint();
  // The coordinates are packed as x, y, z, so point i starts at float 3 * i.
  for (int i = 0; i < edge.GetNPoints(); ++i, point += 3) line.push_back(projection({point[0], point[1], point[2]}));
  return line;
}

}  // namespace

TimedDrawing DrawModel(const Model& model, const View& view) {
  // The temporary Occurrences lives until the end of the full expression, so its list stays valid
  // until Draw returns.
  return model.has_placements() ? Draw(Occurrences(model).list(), view) : Draw(model.body_list(), view);
}

Drawing ProjectResults(const ENTITY_LIST& results, const View& view) {
  const PaperProjection projection(view);
  Drawing drawing;
  for (const ENTITY* result : results) {
    // Unchecked cast: the list may hold nothing but TAVIK_EDGE.
    const auto& edge = static_cast<const TAVIK_EDGE&>(*result);
    switch (edge.GetSegment()->visibility()) {
      case TavikSegVis::kVisible:
      case TavikSegVis::kVisibleSmooth:
        drawing.visible.push_back(Project(edge, projection));
        break;
      case TavikSegVis::kHidden:
      case TavikSegVis::kHiddenSmooth:
        drawing.hidden.push_back(Project(edge, projection));
        break;
      case TavikSegVis::kOccluded:
      case TavikSegVis::kUndetermined:
        break;
    }
  }
  return drawing;
}
