/*
 * Checks the state the library sets up in the kernel: the options and messages it registers at
 * load, and the count of starts that stops must match before the kernel's entities go.
 */
#include <gtest/gtest.h>

#include "PublicInterfaces/tavik_api.h"
#include "host/entity/change_record.h"
#include "host/services/components.h"
#include "host/services/options.h"

namespace {

TEST(Library, RegistersItsOptionsAndMessagesAtLoad) {
  const std::pair<const char*, int> kDefaults[] = {{"tavik_perturb_view", 1},     {"use_VYX#_hlr", 1},
                                                   {"tavik_cache_hatch", 0},      {"tavik_skip_split", 0},
                                                   {"tavik_remove_bad_faces", 0}, {"tavik_debug_split", 0}};
  for (const auto& [name, value] : kDefaults) {
    ASSERT_NE(find_option(name), nullptr) << name;
    EXPECT_EQ(find_option(name)->value(), value) << name;
  }
  EXPECT_STREQ(find_err_mess(noxtavik_tavik_errmod.message_code(2)), "Gap in pcurves");
  EXPECT_STREQ(find_err_ident(tavik_error_number(TavikMessage::kGeneralFailure)), "GENERAL_ZENTA_FAILURE");
  EXPECT_STREQ(find_err_ident(tavik_error_number(TavikMessage::kIncorrectHatchlineInput)), "INCORRECT_HATCHLINE_INPUT");
}

TEST(Library, OnlyTheLastStopTakesTheKernelDown) {
  // No start is outstanding yet, so this stop has nothing to match and fails.
  EXPECT_EQ(api_terminate_hidden_line_removal().error_number(), api_error_number(ApiError::kFailed));

  const nox_component_data* const component = nox_component_data::find("tavik");
  ASSERT_NE(component, nullptr);
  // Two starts, one through the API and one through the component, need two stops. The first stop
  // leaves one start open, so the camera survives it; the second removes the camera.
  ASSERT_TRUE(api_initialize_hidden_line_removal().ok());
  ASSERT_EQ(component->initialize(), 1);
  new TAVIK_CAMERA;

  EXPECT_EQ(component->terminate(), 1);
  EXPECT_GT(ChangeRecord::instance().entity_count(), 0U);
  EXPECT_TRUE(api_terminate_hidden_line_removal().ok());
  EXPECT_EQ(ChangeRecord::instance().entity_count(), 0U);
  EXPECT_EQ(terminate_tavik(), 0);
}

}  // namespace
