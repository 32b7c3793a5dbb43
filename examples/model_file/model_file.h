#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/topology/body.h"

struct ModelBody {
  BODY* body = nullptr;  ///< The kernel owns it; `delete_entity` ends it.
  bool solid = true;
  /// One for each occurrence. Without any, the body stands where it is.
  std::vector<NOXtransf> placements;
};

/// The bodies of one `.model` file, in its order. docs/model_format.md describes the format.
struct Model {
  std::vector<ModelBody> bodies;

  ENTITY_LIST body_list() const;
  bool has_placements() const;
};

/// Its text is one line for a user, such as "line 12: unknown word 'fase'".
class ModelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Builds the bodies of a model's text. For a bad text it throws `ModelFileError` and leaves no entity behind.
Model ParseModel(std::string_view text);

/// The same for a file; the error's text then begins with the path.
Model ReadModelFile(const std::string& path);
