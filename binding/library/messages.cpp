/*
 * Gives the kernel the name and text of each library error. A text belongs to the TavikMessage at
 * the same position, so an entry added or moved here must change there too, and the empty entry
 * stays last.
 */
#include "PublicInterfaces/tavik_messages.h"

namespace {

// In the order of `TavikMessage`.
constexpr message_list kMessages[] = {
    {"BAD_FACE_SPLIT", "Preprocesser unable to split face"},
    {"GENERAL_ZENTA_FAILURE", "Internal Hidden Line Removal Error"},
    {"DETECT_PCURVE_TROUBLE", "Gap in pcurves"},
    {"FAILED_LIBRARY_LOAD", "Failed to load mabtessellation.dll"},
    {"TAVIK_CAMERA_MISMATCH", "Camera definitions not the same for all bodies"},
    {"DETECT_SPLIT_EDGE", "Split edge is processed as visible"},
    {"NO_BODIES_FOUND", "No solid or sheet bodies found"},
    {"TAVIK_BAD_BODY", "Bad body has been found"},
    {"INCORRECT_HATCHLINE_INPUT", "Bad input for hatchline creation"},
    {},
};

}  // namespace

message_module noxtavik_tavik_errmod("noxtavik/src", kMessages);
