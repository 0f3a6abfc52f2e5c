// The dump's JSON writers: every string and number must read back, with a strict parser, as what
// was written.
#include "platform/host/state_dump.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace halka::platform::host {
namespace {

using nlohmann::json;

std::string jsonString(std::string_view text) {
  std::ostringstream out;
  writeJsonString(out, text);
  return out.str();
}

std::string jsonNumber(float value) {
  std::ostringstream out;
  writeJsonNumber(out, value);
  return out.str();
}

struct StringCase {
  std::string raw;
  std::string decoded;
};

TEST(JsonString, EscapesWhatJsonForbidsAndReplacesInvalidUtf8) {
  const std::string replacement = "\xEF\xBF\xBD";
  const StringCase cases[] = {
      {"plain", "plain"},
      {"say \"hi\" \\ bye", "say \"hi\" \\ bye"},
      {"\n\r\t\b\f", "\n\r\t\b\f"},
      {std::string("nul\0here", 8), std::string("nul\0here", 8)},
      {"\x01\x1f\x7f", "\x01\x1f\x7f"},
      {"çığ 5×5 😀", "çığ 5×5 😀"},
      {"\xFF", replacement},
      // Cut short, overlong, a surrogate, past U+10FFFF: each byte is replaced on its own.
      {"a\xE2\x82", "a" + replacement + replacement},
      {"\xC0\xAF", replacement + replacement},
      {"\xED\xA0\x80", replacement + replacement + replacement},
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"\xF0\x9F\x98", replacement + replacement + replacement},
  };
  for (const StringCase& c : cases) {
    const std::string written = jsonString(c.raw);
    SCOPED_TRACE(written);
    json parsed;
    ASSERT_NO_THROW(parsed = json::parse(written));
    EXPECT_EQ(parsed.get<std::string>(), c.decoded);
    // No control character is ever written raw.
    for (const char ch : written) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
  }
  // Valid UTF-8 passes through as bytes, not as \u escapes.
  EXPECT_EQ(jsonString("ğ😀"), "\"ğ😀\"");
}

TEST(JsonNumber, ReadsBackAsTheSameFloatAndNeverWritesNanOrInfinity) {
  const float values[] = {0,     -0.0f,  1080,   0.1f,        1.0f / 60, 2.75f,       -3.5e-7f,
                          1e30f, 1e-38f, 1e-45f, 16777216.0f, 607.5f,    0.016666668f};
  for (const float v : values) {
    const std::string written = jsonNumber(v);
    SCOPED_TRACE(written);
    const json parsed = json::parse(written);
    ASSERT_TRUE(parsed.is_number());
    EXPECT_EQ(parsed.get<float>(), v);
  }
  EXPECT_EQ(jsonNumber(1080), "1080");
  EXPECT_EQ(jsonNumber(0.1f), "0.1");
  EXPECT_EQ(jsonNumber(std::numeric_limits<float>::quiet_NaN()), "null");
  EXPECT_EQ(jsonNumber(std::numeric_limits<float>::infinity()), "null");
  EXPECT_EQ(jsonNumber(-std::numeric_limits<float>::infinity()), "null");
}

}  // namespace
}  // namespace halka::platform::host
