#include "foundation/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TambleEngine::Debug;

TEST(Debug, EveryFrontReachesListenersWithItsType) {
  std::vector<std::pair<std::string, Debug::LogType>> seen;
  const int id = Debug::AddListener([&](std::string_view message, std::string_view, Debug::LogType type) {
    seen.emplace_back(std::string(message), type);
  });
  Debug::Log("a");
  Debug::LogWarning("b");
  Debug::LogError("c");
  Debug::RemoveListener(id);
  Debug::Log("after removal");

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("a"), Debug::LogType::Log));
  EXPECT_EQ(seen[1], std::make_pair(std::string("b"), Debug::LogType::Warning));
  EXPECT_EQ(seen[2], std::make_pair(std::string("c"), Debug::LogType::Error));
  EXPECT_STREQ(Debug::TypeName(Debug::LogType::Exception), "Exception");
}
