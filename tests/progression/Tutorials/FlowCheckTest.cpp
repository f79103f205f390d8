// The flow check: the self-check texts of a broken fixture flow, and the
// shipped flows free of problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/support/TutorialFixture.h"

namespace {

using TambleEngine::GraphicalInterface::FlowCheck;

class FlowCheckTest : public ShellTest::ShellFixture {
protected:
  static FlowCheck::Result Check(const std::vector<std::string>& files) {
    return FlowCheck::Run(files, [](const std::string& scene) { return Platform::Engine::SceneObject::Create(scene); });
  }
};

TEST_F(FlowCheckTest, ListsTheSelfCheckTextsOfABrokenFlow) {
  const auto result = Check({std::string(TAMBLE_SOURCE_DIR) + "/tests/progression/Tutorials/fixtures/broken_flow.json"});
  const std::vector<std::string> expected = {
      "  state Check",
      "    action StateCondition",
      "      check: Empty statement key, index: 0.",
      "    action StateValidate",
      "      check: Null event.",
      "      check: Event not connected to this state. (ELSEWHERE)",
      "      check: Value was used on two or more statements.",
      "  state Done",
  };
  ASSERT_EQ(result.lines.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(result.lines.begin() + 1, result.lines.end()), expected);
  EXPECT_EQ(result.Summary().dump(), R"({"flows":1,"actions":2,"problems":2})");
}

TEST_F(FlowCheckTest, ReportsAnUnreadableFileAsAProblem) {
  const auto result = Check({"/nonexistent/flow.json"});
  EXPECT_EQ(result.flows, 1);
  EXPECT_GE(result.problems, 1);
}

TEST_F(FlowCheckTest, TheShippedFlowsHaveNoProblem) {
  const auto result = Check({});
  EXPECT_GE(result.flows, 1);
  EXPECT_GE(result.actions, 1);
  EXPECT_EQ(result.problems, 0) << [&] {
    std::string all;
    for (const auto& line : result.lines) all += line + "\n";
    return all;
  }();
}

}  // namespace
