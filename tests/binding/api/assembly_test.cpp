#include <gmock/gmock.h>

#include "PublicInterfaces/attrib_tavik_vw.h"
#include "host/assembly/asm_model.h"
#include "host/services/api_frame.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

constexpr int kToken = 3;
constexpr NOXvector kLeafShift(0, 150, 40);

outcome ComputeAssembly(asm_model* model, ENTITY_LIST& results) {
  return api_asm_model_tavik_compute(model, kToken, kObliqueView.eye, kObliqueView.target, kObliqueView.perspective,
                                     results);
}

/// The placement that each result names, as a point that it moves.
NOXposition Moved(const TAVIK_EDGE& edge) {
  return NOXposition(1, 2, 3) * edge.GetOccurrence()->GetTransform()->transform();
}

/// A root that holds a box and refers to a middle model, which holds a cylinder and refers to a leaf holding the same
/// box again.
struct NestedAssembly {
  NestedAssembly() {
    root.add_entity(box);
    middleRef = root.add_reference(&middle, middlePlace);
    middle.add_entity(cylinder);
    leafRef = middle.add_reference(&leaf, leafPlace);
    leaf.add_entity(box);
  }

  BODY* const box = LoadBody("box");
  BODY* const cylinder = LoadBody("cylinder");
  const NOXtransf middlePlace = rotate_transf(0.5, {0, 0, 1}) * translate_transf({200, 0, 0});
  const NOXtransf leafPlace = translate_transf(kLeafShift);
  asm_model root, middle, leaf;
  const model_reference* middleRef = nullptr;
  const model_reference* leafRef = nullptr;
};

TEST(Assembly, ANestedAssemblyEqualsTheOccurrencesWrittenByHand) {
  NestedAssembly assembly;
  component_handle* const atRoot = assembly.root.component({});
  component_handle* const atMiddle = assembly.root.component({assembly.middleRef});
  component_handle* const atLeaf = assembly.root.component({assembly.middleRef, assembly.leafRef});

  // The leaf's box stands first at the leaf's place in the middle model, which then stands at its own in the root.
  // The leaf's place is a shift s, so p goes to (p + s) R + t for the middle's turn R and shift t.
  NOXtransf identity, middle = assembly.middlePlace;
  NOXtransf leaf(middle.affine(), kLeafShift * middle.affine() + middle.translation());
  qiv_body_occurrence boxes(assembly.box, {&identity, &leaf}, {atRoot, atLeaf});
  qiv_body_occurrence cylinders(assembly.cylinder, {&middle}, {atMiddle});
  const ENTITY_LIST byHand = Compute(VOID_LIST{&boxes, &cylinders}, kObliqueView);

  ENTITY_LIST results;
  ASSERT_TRUE(ComputeAssembly(&assembly.root, results).ok());
  ASSERT_GT(byHand.count(), 20);
  ASSERT_EQ(results.count(), byHand.count());
  EXPECT_EQ(StretchesOf(results), StretchesOf(byHand));
  for (int i = 0; i < results.count(); ++i) {
    const TAVIK_EDGE& ofAssembly = *AsEdges(results)[i];
    const TAVIK_EDGE& expected = *AsEdges(byHand)[i];
    EXPECT_EQ(ofAssembly.GetBody(), expected.GetBody());
    EXPECT_EQ(ofAssembly.GetOccurrence()->GetUserData(), expected.GetOccurrence()->GetUserData());
    EXPECT_LT(distance(Moved(ofAssembly), Moved(expected)), 1e-9);
    ASSERT_EQ(ofAssembly.GetNPoints(), expected.GetNPoints());
    for (int j = 0; j < 3 * ofAssembly.GetNPoints(); ++j) EXPECT_EQ(ofAssembly.GetVal(j), expected.GetVal(j));
  }
  for (BODY* body : {assembly.box, assembly.cylinder}) EXPECT_EQ(ATTRIB_TAVIK_VW::attrib(body, kToken), nullptr);
  EXPECT_EQ(assembly.middle.open_count() + assembly.leaf.open_count() + assembly.root.open_count(), 0);
}

// The results of an assembly name no curve, body or face of the model in a file, so the file holds their points.
TEST(Assembly, SavedResultsKeepTheirPoints) {
  NestedAssembly assembly;
  ENTITY_LIST results;
  ASSERT_TRUE(ComputeAssembly(&assembly.root, results).ok());
  const std::vector<TAVIK_EDGE*> made = AsEdges(results);
  ASSERT_TRUE(std::any_of(made.begin(), made.end(), [](const TAVIK_EDGE* edge) { return edge->GetCurveInt(); }));
  const ENTITY_LIST restored = Restored(SavedText(results));
  ASSERT_EQ(restored.count(), results.count());
  for (int i = 0; i < results.count(); ++i) {
    const auto& source = *made[i];
    const auto& copy = *static_cast<const TAVIK_EDGE*>(restored[i]);
    EXPECT_EQ(copy.GetCurveInt(), nullptr);
    EXPECT_EQ(copy.GetBody(), nullptr);
    ASSERT_EQ(copy.GetNPoints(), source.GetNPoints());
    for (int j = 0; j < 3 * source.GetNPoints(); ++j) EXPECT_EQ(copy.GetVal(j), source.GetVal(j));
  }
}

TEST(Assembly, FailingQueriesAreTheOutcomeAndLeaveTheListAlone) {
  ENTITY_LIST results;
  EXPECT_TRUE(ComputeAssembly(nullptr, results).ok());
  EXPECT_TRUE(results.empty());

  {
    NestedAssembly cyclic;
    cyclic.leaf.add_reference(&cyclic.middle, {});
    EXPECT_EQ(ComputeAssembly(&cyclic.root, results).error_number(), asm_error_number(AsmError::kCyclicModel));
  }
  {
    // An entity lost in the same operation is still there to be asked about.
    NestedAssembly lost;
    BODY* const gone = LoadBody("cone");
    lost.leaf.add_entity(gone);
    outcome result;
    check_outcome(InApiFrame([&] {
      gone->lose();
      result = ComputeAssembly(&lost.root, results);
    }));
    EXPECT_EQ(result.error_number(), asm_error_number(AsmError::kLostEntity));
    EXPECT_EQ(lost.leaf.open_count(), 0);
  }
  {
    NestedAssembly null;
    null.middle.add_entity(nullptr);
    EXPECT_EQ(ComputeAssembly(&null.root, results).error_number(), api_error_number(ApiError::kNullEntity));
  }
  {
    asm_model empty;
    EXPECT_EQ(ComputeAssembly(&empty, results).error_number(), api_error_number(ApiError::kEmptyList));
  }
  EXPECT_TRUE(results.empty());
}

}  // namespace
