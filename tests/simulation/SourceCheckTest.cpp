// The editor's check of a typed script source: compiled as play compiles
// it, never run, with the first error's line.
#include <gtest/gtest.h>

#include <string>

#include "simulation/Scripting/Lua/SourceCheck.h"

namespace {

using TambleEngine::DataType::Scripting::Lua::SourceCheck;

TEST(SourceCheckTest, ASourceThatCompilesGivesNoErrorAndIsNotRun) {
  // Run, these would fail or never end; compiled, they are fine.
  for (const std::string source : {"", "error('boom')", "while true do end", "function Update() x = 1 end"}) {
    EXPECT_FALSE(SourceCheck::Check(source).has_value()) << source;
  }
}

TEST(SourceCheckTest, TheFirstErrorComesWithItsLineAndWithoutTheChunkName) {
  struct Case {
    const char* source;
    int line;
  };
  for (const Case& c : {Case{"x = = 1", 1}, Case{"function Update()\n  x = = 1\nend", 2},
                        Case{"function Update()\n\n\n  x = 1\n", 5}, Case{"a = 1\nb = 'open\n", 2}}) {
    const auto error = SourceCheck::Check(c.source);
    ASSERT_TRUE(error.has_value()) << c.source;
    EXPECT_EQ(error->line, c.line) << c.source;
    EXPECT_FALSE(error->message.empty());
    EXPECT_EQ(error->message.find("source:"), std::string::npos) << error->message;
  }
}

TEST(SourceCheckTest, ABinaryChunkIsRefusedAsPlayRefusesIt) {
  const auto error = SourceCheck::Check(std::string("\x1bLua\x52\x00", 6));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->message.find("binary"), std::string::npos) << error->message;
}

}  // namespace
