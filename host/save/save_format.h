#pragma once

#include <string_view>

// A save file is lines of words:
//
//     tolm-save VERSION RECORDS LISTED
//     TYPE FIELD ... #                  one line for each record; the first LISTED are the entities that were asked for
//     end-of-save
//
// TYPE is the entity's type name followed by those of its ancestors, as in "split-annotation-sys-attrib-entity".
// A pointer is "$" and the number of a record, counted from 0, or "$-1" for null.

inline constexpr std::string_view kSaveFileStart = "tolm-save";
inline constexpr std::string_view kSaveFileEnd = "end-of-save";
inline constexpr std::string_view kRecordEnd = "#";
inline constexpr char kTypeSeparator = '-';
inline constexpr char kPointerMark = '$';
inline constexpr int kNullRecord = -1;
