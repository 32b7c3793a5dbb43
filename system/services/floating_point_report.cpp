/*
 * Compares the floating-point control word with a stored request, changes it where they differ,
 * and prints the modes that result. A request is stored first and applied later by a separate
 * call. The report reads the control word afresh, so it shows what is in force and not what was
 * asked.
 */
#include "system/services/floating_point_report.h"

#include <initializer_list>
#include <iostream>
#include <string>

#include "system/configuration.h"
#include "system/platform/float_control.h"

namespace {

using namespace float_control;

constexpr std::size_t kBannerWidth = 74;

// With a zero mask no bit is asked for, so the empty request always counts as met. `text` is a
// borrowed pointer and must stay valid until the request is replaced or reset.
constinit struct Request {
  std::uint32_t value = 0;
  std::uint32_t mask = 0;
  const char* text = "";
} request;

struct Mode {
  std::uint32_t bits;
  const char* name;
};

constexpr Mode kExceptions[] = {{kInvalid, " Invalid"},   {kDenormal, " Denormal"},   {kZeroDivide, " ZeroDivide"},
                                {kOverflow, " Overflow"}, {kUnderflow, " Underflow"}, {kInexact, " Inexact"}};

// The field must equal a mode's bits exactly. Zero is therefore a real choice, such as "Near", and
// any combination not listed prints as unknown.
void WriteMode(std::ostream& out, const char* label, std::uint32_t field, std::initializer_list<Mode> modes) {
  const char* name = "* * * Unknown * * *";
  for (const Mode& mode : modes) {
    if (mode.bits == field) name = mode.name;
  }
  out << label << name << '\n';
}

// The exclusive or leaves the bits that differ, and the masks keep those that count. If rounding
// up is asked while rounding down is set, a rounding bit remains and the request is unmet.
// Differences in other fields are ignored.
bool RequestIsMet() { return ((Read() ^ request.value) & request.mask & (kPrecisionField | kRoundingField)) == 0; }

}  // namespace

void SetFloatingPointRequest(std::uint32_t value, std::uint32_t mask, const char* text) {
  request = {value, mask, text != nullptr ? text : ""};
}

void NOXMABVYXResetFPRequest() { request = {}; }

int NOXMABVYXApplyFPRequest() {
  if (RequestIsMet()) return 0;
  Write(request.value, request.mask);
  // Reads the word again, because the write may not have taken effect.
  if (!RequestIsMet()) std::cerr << "\n* * * Floating Point Control : the modes could NOT be properly set.\n\n";

  const std::string banner(kBannerWidth, '*');
  std::cout << '\n' << banner << "\nFloating Point Settings asked : MABVYXFPControl=" << request.text << "\n\n";
  NOXMABVYXReportFPSettings(std::cout);
  std::cout << banner << "\n\n" << std::flush;
  return 0;
}

void NOXMABVYXReportFPSettings(std::ostream& out) {
  const std::uint32_t word = Read();
  out << "Floating Point Settings set :\n\n";
  WriteMode(out, "   Precision : ", word & kPrecisionField,
            {{0, "64 bits"}, {kPrecision53, "53 bits"}, {kPrecision24, "24 bits"}});
  WriteMode(out, "   Rounding  : ", word & kRoundingField,
            {{0, "Near"}, {kRoundDown, "Down"}, {kRoundUp, "Up"}, {kRoundToZero, "Chop"}});
  WriteMode(out, "   Infinity  : ", word & kAffineInfinity, {{0, "Projective"}, {kAffineInfinity, "Affine"}});
  out << "   Interrupt :";
  for (const auto& [bit, name] : kExceptions) {
    if ((word & bit) != 0) out << name;
  }
  out << '\n';
  WriteMode(out, "   Denormal  : ", word & kDenormalField, {{0, "Save"}, {kFlushDenormals, "Flush"}});
}
