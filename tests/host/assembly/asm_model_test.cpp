/*
 * Checks how the components of an assembly are listed, placed and refused, on a tree whose middle
 * model hangs from the root twice. A component is named by its path, the references walked from
 * the root down, so a leaf reached in two ways counts as two components. PathsOf turns an answer
 * into such paths, and the tests compare them with the reference pointers that SharedAssembly kept
 * while it built the tree.
 */
#include "host/assembly/asm_model.h"

#include <gtest/gtest.h>

namespace {

/// A root that refers to a middle model twice, which refers to a leaf.
struct SharedAssembly {
  SharedAssembly() {
    left = root.add_reference(&middle, translate_transf({10, 0, 0}));
    right = root.add_reference(&middle, rotate_transf(1, {0, 0, 1}));
    down = middle.add_reference(&leaf, translate_transf({0, 0, -5}));
  }
  asm_model root, middle, leaf;
  const model_reference *left, *right, *down;
};

using Path = std::vector<const model_reference*>;

std::vector<Path> PathsOf(asm_model& model, int request) {
  component_handle_list components;
  const asm_get_options options(request);
  EXPECT_TRUE(asmi_model_get_components(&model, components, &options).ok());
  std::vector<Path> paths;
  for (const component_handle* component : components) paths.push_back(component->path());
  return paths;
}

TEST(AsmModel, AnswersTheComponentsOfEachRequestDepthFirst) {
  SharedAssembly a;
  EXPECT_EQ(PathsOf(a.root, asm_get_options::kRootOnly), std::vector<Path>{Path{}});
  EXPECT_EQ(PathsOf(a.root, asm_get_options::kChildren), (std::vector<Path>{{a.left}, {a.right}}));
  // Three models give five components: the root with its empty path, the middle once for each of
  // its two references, and the leaf once below each of those.
  EXPECT_EQ(PathsOf(a.root, asm_get_options::kAll),
            (std::vector<Path>{{}, {a.left}, {a.left, a.down}, {a.right}, {a.right, a.down}}));
}

TEST(AsmModel, PlacesAComponentByItsPathInnermostFirst) {
  SharedAssembly a;
  component_handle* const deep = a.root.component({a.right, a.down});
  EXPECT_EQ(a.root.component({a.right, a.down}), deep) << "one handle for one path";
  NOXtransf placement;
  ASSERT_TRUE(asmi_component_get_transform(deep, placement).ok());
  // (1, 0, 0) goes down by 5, then turns by 1 radian about z.
  const NOXposition moved = NOXposition(1, 0, 0) * placement;
  EXPECT_LT(distance(moved, NOXposition(std::cos(1), std::sin(1), -5)), 1e-12);
  asm_model* model = nullptr;
  ASSERT_TRUE(asmi_component_get_unmodified_model(deep, model).ok());
  EXPECT_EQ(model, &a.leaf);
}

TEST(AsmModel, RefusesAModelThatHoldsItself) {
  SharedAssembly a;
  // This closes the ring root, middle, leaf, root, in which a walk by paths would have no end. The
  // call must report it and leave no partial list behind.
  a.leaf.add_reference(&a.root, {});
  component_handle_list components;
  EXPECT_EQ(asmi_model_get_components(&a.root, components, nullptr).error_number(),
            asm_error_number(AsmError::kCyclicModel));
  EXPECT_TRUE(components.empty());
  EXPECT_EQ(asmi_model_get_components(nullptr, components, nullptr).error_number(),
            api_error_number(ApiError::kNullEntity));
}

}  // namespace
