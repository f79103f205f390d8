#include <gtest/gtest.h>

#include <string>

#include "foundation/SafeText.h"

using TambleEngine::Utility::SafeText;

// Well-formed text passes as it is; every byte of a broken sequence becomes
// U+FFFD, so that the result is always UTF-8 a JSON writer accepts.
TEST(SafeText, ReplacesEveryByteOutsideAWellFormedSequence) {
  const std::string mark = "\xEF\xBF\xBD";
  const struct {
    std::string text;
    std::string safe;
  } cases[] = {
      {"plain ascii", "plain ascii"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xFF\xFE{", mark + mark + "{"},                 // a UTF-16 byte-order mark
      {"a\xC3(b", "a" + mark + "(b"},                   // a lead byte without its continuation
      {"\xC0\xAF", mark + mark},                        // an overlong slash
      {"\xED\xA0\x80", mark + mark + mark},             // a surrogate
      {"\xF4\x90\x80\x80", mark + mark + mark + mark},  // past U+10FFFF
      {"end\xE2\x82", "end" + mark + mark},             // cut short
      {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeText(c.text), c.safe) << c.text;
}
