#pragma once

#include "PublicInterfaces/attrib_tavik.h"
#include "PublicInterfaces/tavik_camera.h"
#include "PublicInterfaces/tavik_edge.h"

/// The results that a body keeps under one view token: a camera and a chain of result edges, the newest first.
/// `api_tavik_compute` makes it, `api_tavik_retrieve` reads it, and `api_tavik_clean` loses it with all that it holds.
class TAVIK_EXPORT ATTRIB_TAVIK_VW : public ATTRIB_TAVIK {
  TOLM_ENTITY_PROTOCOL(ATTRIB_TAVIK_VW, ATTRIB_TAVIK)

 public:
  ATTRIB_TAVIK_VW() = default;
  /// Takes the camera and the chain of edges over. Without `savable` it stays out of save files.
  ATTRIB_TAVIK_VW(ENTITY* owner, TAVIK_CAMERA* camera, TAVIK_EDGE* edges, int token, bool ofOccurrences = false,
                  bool savable = true);

  /// The owner's attribute for the token. Null when it has none, or is null itself.
  static ATTRIB_TAVIK_VW* attrib(const ENTITY* owner, int token);
  using ENTITY::attrib;

  TAVIK_CAMERA* camera() const { return camera_; }
  TAVIK_EDGE* edge_list() const { return edges_; }
  /// The token.
  int view() const { return token_; }
  /// Whether a computation over occurrences made it. False once saved and restored, or copied by the kernel.
  bool occ_used() const { return ofOccurrences_; }

  void set_camera(TAVIK_CAMERA* camera) { change(camera_, camera); }
  void set_edge_list(TAVIK_EDGE* edges) { change(edges_, edges); }
  void set_view(int token) { change(token_, token); }

  /// The edge becomes the head of the chain.
  void add_edge(TAVIK_EDGE* edge) { set_edge_list(edge->hook(edges_)); }
  /// Loses the edges. The camera stays.
  void clean();

  /// False when it was made so, and for results of occurrences in a file older than `TAVIK_OCC::kFirstSaveVersion`.
  bool savable() const override;
  bool is_deepcopyable() const override { return false; }
  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;
  void debug_ent(std::FILE* file) const override;

 private:
  void copy_common() override;

  TAVIK_CAMERA* camera_ = nullptr;
  TAVIK_EDGE* edges_ = nullptr;
  int token_ = 0;
  bool ofOccurrences_ = false;
  bool savable_ = true;
};
TOLM_DECLARE_ENTITY(ATTRIB_TAVIK_VW);
