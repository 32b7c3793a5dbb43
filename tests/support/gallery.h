#pragma once

#include <string>
#include <vector>

#include "examples/model_file/model_file.h"

/// The names, sorted and without extension, of the parts in tests/data/parts and of the big scenes in bench/models.
std::vector<std::string> GalleryParts();
std::vector<std::string> LargeModels();

/// The file of a part or a big scene; ".views" gives a part's true drawings.
std::string GalleryPath(const std::string& name, const std::string& extension = ".model");

/// Fresh bodies at every call.
Model LoadModel(const std::string& name);
/// The model's first body.
BODY* LoadBody(const std::string& name);

/// A model of tests/data/hostile: input that a user or an attacker may hand over, which the reader or the library must
/// refuse or draw as the geometry says.
std::string HostileModelPath(const std::string& name);
