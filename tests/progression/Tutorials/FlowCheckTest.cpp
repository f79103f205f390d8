// The flow check: the self-check texts of a broken fixture flow, and the
// shipped flows free of problems; loading a scene's flows at run time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "foundation/support/LogCapture.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/Tutorials/TutorialFlows.h"
#include "progression/support/TutorialFixture.h"

namespace {

using TambleEngine::GraphicalInterface::FlowCheck;

// Both helpers are static, so they keep nothing between tests. Check hands FlowCheck::Run a
// factory that makes a scene object with the wanted name, and Fixture builds a path below the
// source tree, so the tests don't depend on the working directory.
class FlowCheckTest : public ShellTest::ShellFixture {
protected:
  // An empty `defaults` marks no service as left on its default, so only the other problems can
  // show up. An empty `files` list stands for the shipped flows, which is what the last test of
  // this fixture relies on.
  static FlowCheck::Result Check(const std::vector<std::string>& files, const std::set<std::string>& defaults = {}) {
    return FlowCheck::Run(
        files, [](const std::string& scene) { return Platform::Engine::SceneObject::Create(scene); }, defaults);
  }
  static std::string Fixture(const std::string& name) {
    return std::string(TAMBLE_SOURCE_DIR) + "/tests/progression/Tutorials/fixtures/" + name;
  }
};

TEST_F(FlowCheckTest, ListsTheSelfCheckTextsOfABrokenFlow) {
  const auto result =
      Check({std::string(TAMBLE_SOURCE_DIR) + "/tests/progression/Tutorials/fixtures/broken_flow.json"});
  // Four check lines belong to two actions, and the summary below gives 2 problems: an action with
  // three complaints adds one, not three. State Done has no action but still gets its line.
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
  // The first line of the report is counted but not compared, hence 8 expected lines and a size of
  // 9. This must be an ASSERT: with an empty report, `begin() + 1` on the next line would be out
  // of range.
  ASSERT_EQ(result.lines.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(result.lines.begin() + 1, result.lines.end()), expected);
  EXPECT_EQ(result.Summary().dump(), R"({"flows":1,"actions":2,"problems":2,"unimplemented":[]})");
}

// A service left on its default is a problem of every action that calls it,
// directly (DisplayDialog) or through the call bridge (SampleIndicateTake).
TEST_F(FlowCheckTest, ReportsTheActionsThatCallServicesLeftOnTheirDefault) {
  using TambleEngine::GraphicalInterface::ServicesLeftOnDefault;
  using TambleEngine::GraphicalInterface::TutorialServices;
  const auto implemented = Check({Fixture("sample_and_dialog.json")});
  EXPECT_EQ(implemented.Summary().dump(), R"({"flows":1,"actions":2,"problems":0,"unimplemented":[]})");

  // The same file as above, now with two services marked, turns both of its actions into problems.
  // The names come back in alphabetical order, not in the order written here.
  const auto left = Check({Fixture("sample_and_dialog.json")}, {"DisplayDialog", "ColorSampleSetOnPickSample"});
  EXPECT_EQ(left.Summary().dump(),
            R"({"flows":1,"actions":2,"problems":2,"unimplemented":["ColorSampleSetOnPickSample","DisplayDialog"]})");
  // The search is for a whole line, so the six spaces of indentation are part of what is checked.
  EXPECT_NE(std::find(left.lines.begin(), left.lines.end(), "      unimplemented: DisplayDialog"), left.lines.end());

  // The bare services implement nothing; a class overriding one leaves the rest.
  struct OneService final : TutorialServices {
    bool SpeechBubbleOpen() const override { return true; }
  };
  // The names are worked out from the type alone, without an instance. Comparing the base with a
  // class that overrides one service shows that exactly this name drops out.
  const auto bare = ServicesLeftOnDefault<TutorialServices>();
  const auto one = ServicesLeftOnDefault<OneService>();
  EXPECT_TRUE(bare.contains("SpeechBubbleOpen"));
  EXPECT_TRUE(bare.contains("DisplayDialog"));
  EXPECT_FALSE(one.contains("SpeechBubbleOpen"));
  // Together with the two SpeechBubbleOpen checks this proves that one override removes one name
  // and disturbs no other.
  EXPECT_EQ(one.size() + 1, bare.size());
}

TEST_F(FlowCheckTest, ReportsAnUnreadableFileAsAProblem) {
  const auto result = Check({"/nonexistent/flow.json"});
  // A file that can't be read still counts as a flow, so it can't vanish from the totals. The
  // problem count is only bounded from below.
  EXPECT_EQ(result.flows, 1);
  EXPECT_GE(result.problems, 1);
}

TEST_F(FlowCheckTest, TheShippedFlowsHaveNoProblem) {
  // The lower bounds that follow matter: if no flow were found, zero problems would prove nothing.
  const auto result = Check({});
  EXPECT_GE(result.flows, 1);
  EXPECT_GE(result.actions, 1);
  // The lambda runs only when the comparison fails, and then prints the whole report, so the
  // failing action can be found from the test output.
  EXPECT_EQ(result.problems, 0) << [&] {
    std::string all;
    for (const auto& line : result.lines) all += line + "\n";
    return all;
  }();
}

}  // namespace

namespace {

class TutorialFlowsTest : public TutorialTest::TutorialFixture {};

TEST_F(TutorialFlowsTest, AScenesFlowsStartWithItAndABrokenOneIsReportedAndStaysStill) {
  // The process id keeps test processes running side by side out of each other's folder. The
  // folder is emptied first in case an earlier process with the same id left files behind.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tamble_tutorial_flows_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete before LoadScene reads it.
  const auto write = [&](const char* name, const std::string& text) { std::ofstream(folder / name) << text; };
  write("a_good.json", R"({"machine": "Good", "scene": "MAINMENU", "object": "GraphicalInterfaceManager/Buttons",
      "states": [{"name": "Start"}]})");
  write("b_broken.json", R"({"machine": "Broken", "scene": "MAINMENU", "states": [{"name": "S",
      "actions": [{"class": "NoSuchAction"}]}]})");
  write("c_other.json", R"({"machine": "Other", "scene": "EDITOR", "states": [{"name": "S"}]})");
  TestSupport::LogCapture logs;
  auto& flows =
      Platform::Engine::SceneObject::Create("Loader")->AddComponent<TambleEngine::GraphicalInterface::TutorialFlows>();
  flows.folder = folder;
  // Three files give a count of 1: Broken names the right scene but has an unknown action, and
  // Other belongs to EDITOR.
  EXPECT_EQ(flows.LoadScene("MAINMENU"), 1);
  EXPECT_TRUE(
      logs.Contains("TambleEngine.GraphicalInterface.TutorialFlows: b_broken.json: state \"S\" action 0 "
                    "(NoSuchAction): unknown action class \"NoSuchAction\"",
                    TambleEngine::Debug::LogType::Error));
  // Only machines with an active state are collected, so one that exists without having started
  // would not count. The exact comparison below also rules out a second running machine.
  std::vector<std::string> running;
  for (const auto* machine : Platform::StateMachine::StateMachine::All()) {
    if (machine->ActiveState()) running.push_back(machine->MachineName());
  }
  EXPECT_EQ(running, std::vector<std::string>{"Good"});
  std::filesystem::remove_all(folder);
}

}  // namespace
