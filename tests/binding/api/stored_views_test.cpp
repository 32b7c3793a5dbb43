/*
 * Follows views that a computation stores with the bodies under a token: retrieving, cleaning,
 * saving, restoring and copying them. Most tests compute once, do something to the bodies and
 * compare the retrieved stretches with the computed ones. The retrieved edges and camera are
 * entities of their own, which a test that counts live entities has to lose again. The last tests
 * cover views that cannot be combined under one token.
 */
#include <gmock/gmock.h>

#include "PublicInterfaces/attrib_tavik_vw.h"
#include "host/entity/copy.h"
#include "host/services/api_frame.h"
#include "host/topology/body.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

constexpr int kToken = 3;
constexpr int kOtherToken = 5;

struct Retrieved {
  ENTITY_LIST edges;
  TAVIK_CAMERA* camera = nullptr;
};

Retrieved Retrieve(const ENTITY_LIST& bodies, int token) {
  Retrieved retrieved;
  EXPECT_TRUE(api_tavik_retrieve(bodies, token, retrieved.edges, retrieved.camera).ok());
  return retrieved;
}

void Lose(const ENTITY_LIST& entities) {
  // Entities are lost inside an API frame, and its outcome is checked so that a failure does not
  // pass silently.
  check_outcome(InApiFrame([&] {
    for (ENTITY* entity : entities) entity->lose();
  }));
}

ENTITY_LIST SavedAndRestored(const ENTITY_LIST& entities, int version) {
  set_save_version_number(version);
  const std::string text = SavedText(entities);
  // The version is a global setting. Without this line the texts saved later, also by other tests,
  // would be written in the older form.
  set_save_version_number(kCurrentSaveVersion);
  return Restored(text);
}

TEST(StoredViews, AreRetrievedInOrderAndCleanedWithoutATrace) {
  const ENTITY_LIST bodies = LoadModel("three_boxes").body_list();
  const ENTITY_LIST other = Compute(bodies, kObliqueView, kOtherToken);
  const std::string before = SavedText(bodies);
  // Counted after the other token's computation, whose stored view and results stay alive until
  // the end.
  const std::size_t entitiesBefore = LiveEntities();

  const ENTITY_LIST computed = Compute(bodies, kPerspectiveView, kToken);
  // Views are stored with each body, so they come back body by body. The computed results are put
  // into that order before the comparison.
  ENTITY_LIST bodyByBody;
  for (const ENTITY* body : bodies) {
    for (TAVIK_EDGE* edge : AsEdges(computed)) {
      if (edge->GetBody() == body) bodyByBody.add(edge);
    }
  }
  const std::vector<Stretch> expected = StretchesOf(bodyByBody);
  // The returned results go before anything is retrieved, which shows that the stored ones do not
  // depend on them.
  Lose(computed);
  // The second round shows that retrieving leaves the stored view in place.
  for (int time = 0; time < 2; ++time) {
    const auto [edges, camera] = Retrieve(bodies, kToken);
    EXPECT_EQ(StretchesOf(edges), expected);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(same_point(camera->eyepos(), kPerspectiveView.eye) && camera->perspective() == 1);
    Lose(edges);
    Lose({camera});
  }

  ASSERT_TRUE(api_tavik_clean(bodies, kToken).ok());
  EXPECT_EQ(LiveEntities(), entitiesBefore);
  EXPECT_EQ(SavedText(bodies), before);
  EXPECT_EQ(Retrieve(bodies, kToken).camera, nullptr);
  // Cleaning one token must not touch the view stored under the other.
  EXPECT_EQ(Retrieve(bodies, kOtherToken).edges.count(), other.count());
}

TEST(StoredViews, ASecondComputationAddsToTheFirstUnderItsCamera) {
  const ENTITY_LIST bodies = {LoadBody("box")};
  const int first = Compute(bodies, kObliqueView, kToken).count();
  const int second = Compute(bodies, kPerspectiveView, kToken).count();
  const auto [edges, camera] = Retrieve(bodies, kToken);
  EXPECT_EQ(edges.count(), first + second);
  // The second view was computed in perspective from another eye, yet the camera kept is that of
  // the first.
  EXPECT_TRUE(same_point(camera->eyepos(), kObliqueView.eye));
}

TEST(StoredViews, SurviveSavingInEveryVersion) {
  const ENTITY_LIST bodies = {LoadBody("cylinder")};
  const ENTITY_LIST computed = Compute(bodies, kObliqueView, kToken);
  for (const int version : {1400, 1600, 1700}) {
    SCOPED_TRACE(version);
    const ENTITY_LIST restored = SavedAndRestored(bodies, version);
    const ENTITY_LIST edges = Retrieve(restored, kToken).edges;
    ASSERT_EQ(StretchesOf(edges), StretchesOf(computed));
    for (int i = 0; i < edges.count(); ++i) {
      const auto& edge = *static_cast<TAVIK_EDGE*>(edges[i]);
      const auto& original = *static_cast<TAVIK_EDGE*>(computed[i]);
      EXPECT_EQ(get_owner(edge.GetFace()), restored[0]);
      // A text of version 1400 does not carry the edge, those of 1600 and 1700 do. Silhouettes
      // have none to begin with.
      EXPECT_EQ(edge.GetEdge() != nullptr, original.GetEdge() && version >= 1500);
      EXPECT_EQ(edge.GetCurveInt() != nullptr, original.GetCurveInt() != nullptr);
      // Points are saved only where there is no curve: a result on an edge returns with its curve
      // and no points, a silhouette with all its points.
      EXPECT_EQ(edge.GetNPoints(), original.GetCurveInt() ? 0 : original.GetNPoints());
    }
    ASSERT_TRUE(api_tavik_clean(restored, kToken).ok());
    EXPECT_TRUE(Retrieve(restored, kToken).edges.empty());
  }
}

TEST(StoredViews, OfOccurrencesAreSavedFromVersion1700) {
  const ENTITY_LIST bodies = {LoadBody("box")};
  NOXtransf shift = translate_transf({7, 8, 9});
  qiv_body_occurrence occurrence(bodies[0], {&shift}, {&shift});
  const ENTITY_LIST computed = Compute(VOID_LIST{&occurrence}, kObliqueView, kToken);

  // In the older form the results of an occurrence are left out altogether, not saved without
  // their placement.
  EXPECT_TRUE(Retrieve(SavedAndRestored(bodies, 1600), kToken).edges.empty());

  const ENTITY_LIST restored = SavedAndRestored(bodies, 1700);
  const ENTITY_LIST edges = Retrieve(restored, kToken).edges;
  ASSERT_EQ(StretchesOf(edges), StretchesOf(computed));
  const TAVIK_OCC& placed = *AsEdges(edges).at(0)->GetOccurrence();
  EXPECT_EQ(placed.GetBody(), restored[0]);
  EXPECT_TRUE(same_vector(placed.GetTransform()->transform().translation(), {7, 8, 9}));
  // User data is a bare pointer of the running program, so it has no meaning in a saved text and
  // comes back null.
  EXPECT_EQ(placed.GetUserData(), nullptr);
  EXPECT_EQ(placed.use_count(), 2) << "the stored edge and its copy";
}

TEST(StoredViews, GoWithACopyOfTheBody) {
  BODY* const body = LoadBody("box");
  const ENTITY_LIST computed = Compute(ENTITY_LIST{body}, kObliqueView, kToken);
  ENTITY* copy = nullptr;
  ASSERT_TRUE(api_copy_entity(body, copy).ok());
  // Cleaning the original first shows that the copy has results of its own, which must name the
  // edges of the copy.
  ASSERT_TRUE(api_tavik_clean({body}, kToken).ok());
  const ENTITY_LIST edges = Retrieve({copy}, kToken).edges;
  EXPECT_EQ(StretchesOf(edges), StretchesOf(computed));
  for (const TAVIK_EDGE* edge : AsEdges(edges)) EXPECT_EQ(get_owner(edge->GetEdge()), copy);
}

TEST(StoredViews, CamerasThatDifferAreNotRetrievedTogether) {
  // The eyes of the two bodies differ by half of NOXresabs, which counts as the same camera, and
  // then by twice as much, which does not. On a mismatch neither edges nor a camera are delivered.
  for (const auto& [offset, mismatch] : {std::pair{0.5 * NOXresabs, false}, {2 * NOXresabs, true}}) {
    const ENTITY_LIST bodies = {LoadBody("box"), LoadBody("box")};
    Compute(ENTITY_LIST{bodies[0]}, kObliqueView, kToken);
    Compute(ENTITY_LIST{bodies[1]}, {kObliqueView.eye + NOXvector(offset, 0, 0), kObliqueView.target}, kToken);
    Retrieved retrieved;
    const outcome result = api_tavik_retrieve(bodies, kToken, retrieved.edges, retrieved.camera);
    EXPECT_EQ(result.error_number(), mismatch ? tavik_error_number(TavikMessage::kCameraMismatch) : 0);
    EXPECT_EQ(retrieved.edges.empty(), mismatch);
    EXPECT_EQ(retrieved.camera == nullptr, mismatch);
  }
}

TEST(StoredViews, TheTwoFormsOfComputationCannotShareAToken) {
  const ENTITY_LIST bodies = LoadModel("three_boxes").body_list();
  qiv_body_occurrence first(bodies[0], {nullptr}), last(bodies[2], {nullptr});
  // The third body gets a view from an occurrence under one token and a view from the plain body
  // under the other; each form is then tried on the token of the opposite one.
  Compute(VOID_LIST{&last}, kObliqueView, kToken);
  Compute(ENTITY_LIST{bodies[2]}, kObliqueView, kOtherToken);
  const std::string before = SavedText({bodies[2]});

  const int mismatch = tavik_error_number(TavikMessage::kCameraMismatch);
  ENTITY_LIST results = {bodies[1]};
  EXPECT_EQ(TryCompute(bodies, kObliqueView, results, kToken).error_number(), mismatch);
  EXPECT_EQ(TryCompute(VOID_LIST{&first, &last}, kObliqueView, results, kOtherToken).error_number(), mismatch);
  EXPECT_EQ(results.count(), 1);
  EXPECT_EQ(results[0], bodies[1]);
  // The first body comes before the clashing one in the list. A call that stored its views before
  // checking all bodies would have left an attribute on it.
  EXPECT_EQ(find_attrib<ATTRIB_TAVIK_VW>(bodies[0]), nullptr);
  EXPECT_EQ(SavedText({bodies[2]}), before);
}

}  // namespace
