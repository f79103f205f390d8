// The tutorial state flags against a logged-in player on the embedded
// cloud: values in the settings store, analytics only for a real change of
// a reported sort, the progress flag granted when its last state finishes,
// the clamp at login, and the shipped configuration.
#include "progression/InstructionStateManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/PlayerPrefs.h"
#include "online/Analytics.h"
#include "online/UserManager.h"
#include "online/support/EngineLogCapture.h"
#include "online/support/OnlineCloudFixture.h"
#include "online/support/ScriptedFunctions.h"
#include "platform/device/EngineAnalyticsService.h"
#include "progression/ProgressionInstall.h"
#include "shell/services/ProgressionServices.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/Utility.h"

namespace {

using TambleEngine::GraphicalInterface::InstructionStateManager;
using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;
using Value = InstructionStateManager::Value;
using Progress = User::Progress;
using Item = InstructionStateManager::StateDictItem;

// Turns each custom event into one line of text. The lines go to a vector owned by the fixture,
// because the service itself is handed over to Analytics and the test still has to read them
// afterwards.
class CapturedAnalytics final : public Platform::Device::EngineAnalyticsService {
public:
  explicit CapturedAnalytics(std::vector<std::string>& initialSent) : sent(initialSent) {}
  void CustomEvent(const std::string& name, const nlohmann::ordered_json& properties) override {
    // The time and the player's id differ from run to run. The time is replaced and the id
    // removed, so a test can compare whole lines. The ordered JSON keeps its members in the order
    // they were added, which makes the text predictable.
    nlohmann::ordered_json shown = properties;
    if (shown.contains("time")) shown["time"] = "t";
    shown.erase("cognito_id");
    sent.push_back(name + " " + shown.dump());
  }
  void StandardEvent(const std::string&, const nlohmann::ordered_json&) override {}
  std::vector<std::string>& sent;
};

// Builds one configured state. The progress is the flag this state counts towards; NONE ties it to
// no flag.
Item State(const std::string& key, InstructionStateManager::SortState sort, Progress progress,
           bool showAnalytics = true, const std::string& analyticsName = "") {
  Item item;
  item.key = key;
  item.sort = sort;
  item.progress = progress;
  item.showAnalytics = showAnalytics;
  item.analyticsName = analyticsName;
  return item;
}

class InstructionStateManagerTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    // The scripted functions have to be in place before the sign-in below, so that cloud calls
    // from then on reach them.
    cloud.server->SetFunctionHost(functions);
    SignIn("alice");
    // The switch is static, so its old value is kept and put back in TearDown.
    wasActive = TambleEngine::Analytics::AnalyticsActive;
    TambleEngine::Analytics::AnalyticsActive = true;
    TambleEngine::Analytics::SetEngineService(std::make_unique<CapturedAnalytics>(events));
    // This flag is static too. Without the reset, a test could find the states already marked as
    // fetched by the one before it.
    InstructionStateManager::SetStatesFetched(false);
  }
  void TearDown() override {
    // The service writes into events, a member of this fixture, so it is taken out before that
    // vector is destroyed.
    TambleEngine::Analytics::SetEngineService(nullptr);
    TambleEngine::Analytics::AnalyticsActive = wasActive;
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    TambleEngine::GraphicalInterface::ScenePersistent::ResetForTests();
    OnlineCloudFixture::TearDown();
  }

  // Logs the player in with these progress flags.
  void LogIn(Progress progress) {
    // Starts from the reply for a new player and changes only the progress number. Installing the
    // User begins the login and Settle lets it finish. The ASSERT at the end leaves only this
    // helper, so after a failed login the calling test still runs on.
    auto reply = TestSupport::ScriptedFunctions::NewUserReply();
    reply["userData"]["progress"] = static_cast<int>(progress);
    UserManager::User = std::make_unique<User>(MultiTypeDictionary::FromJson(reply));
    Settle();
    ASSERT_TRUE(UserManager::HasLoggedIn());
  }
  // The manager under a persistent host, configured with the five states
  // plus two tied to EDIT_ACCESS and one tied to ALL.
  InstructionStateManager& MakeManager() {
    using Sort = InstructionStateManager::SortState;
    // The manager is a child of the persistent host and depends on it for its start: adopting the
    // host is what initialises it.
    auto* host = Platform::Engine::SceneObject::Create("ScenePersistent");
    host->AddComponent<TambleEngine::GraphicalInterface::ScenePersistent>();
    auto& manager =
        Platform::Engine::SceneObject::Create("InstructionStateManager", host)->AddComponent<InstructionStateManager>();
    // Configure has to come before the routine below, since initialising works on the configured
    // states.
    InstructionStateManager::Configuration configuration;
    for (const char* key : {"HasEditorTutorial", "RunTutorial", "ReadyToShowDailyLevelOnline", "HasStoryMode",
                            "HasStoryModePromptedEditor"})
      configuration.states.push_back(State(key, Sort::NORMAL, Progress::NONE));
    configuration.states.push_back(State("EditorIntro", Sort::TUTORIAL, Progress::EDIT_ACCESS, true, "intro"));
    configuration.states.push_back(State("EditorOutro", Sort::TUTORIAL, Progress::EDIT_ACCESS));
    configuration.states.push_back(State("Everything", Sort::TUTORIAL, Progress::ALL));
    configuration.states.push_back(State("Quiet", Sort::TUTORIAL, Progress::NONE, false));
    // Only the tutorial sort is reported. The five NORMAL states are stored and announced like the
    // others but send no analytics.
    configuration.analyticsSortStateList = {Sort::TUTORIAL};
    manager.Configure(std::move(configuration));
    // Adopted as the persistent host, which initialises it.
    Platform::Engine::Routines::Start(TambleEngine::GraphicalInterface::ScenePersistent::InitializeIE());
    // The routine needs a few frames to adopt the host, and Settle then lets any online work it
    // started finish.
    Frames(3);
    Settle();
    return manager;
  }
  // States are stored under their key with "%%" in front, as 0 for NONE, 1 for STARTED and 2 for
  // FINISHED. The fallback -1 therefore means that nothing was written, which a stored NONE can't
  // be confused with.
  static int Stored(const std::string& key) { return TambleEngine::PlayerPrefs::GetLocalValue("%%" + key, -1); }

  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
  std::vector<std::string> events;
  bool wasActive = false;
};

TEST_F(InstructionStateManagerTest, AChangeIsStoredAndReportedOnceAndTheEventFollowsEveryWrite) {
  LogIn(Progress::NONE);
  MakeManager();
  std::vector<std::string> changed;
  // Kept as a named delegate because Remove below has to be given the same one that was added.
  const TambleEngine::GraphicalInterface::Delegate<const std::string&> listen = [&](const std::string& key) {
    changed.push_back(key);
  };
  InstructionStateManager::OnStateValueChanged().Add(listen);

  InstructionStateManager::SetDictValue("EditorIntro", Value::STARTED, true);
  InstructionStateManager::SetDictValue("EditorIntro", Value::STARTED, true);  // the same value
  InstructionStateManager::SetDictValue("EditorIntro", Value::NONE, true);     // NONE is never reported
  InstructionStateManager::SetDictValue("Quiet", Value::FINISHED, true);       // analytics off for it
  InstructionStateManager::SetState(InstructionStateManager::StateDictID::RunTutorial,
                                    Value::FINISHED);                          // a NORMAL sort
  InstructionStateManager::SetDictValue("EditorOutro", Value::STARTED, true);  // no analytics name: the key
  InstructionStateManager::OnStateValueChanged().Remove(listen);

  // Six writes give two events: the first STARTED of EditorIntro, under its analytics name, and
  // the STARTED of EditorOutro.
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"(state_tutorial {"name":"intro","progress":"STARTED","time":"t"})",
                        R"(state_tutorial {"name":"EditorOutro","progress":"STARTED","time":"t"})",
                    }));
  // Listeners hear all six writes, including the repeated STARTED, so a listener can't take a call
  // as proof that the value changed.
  EXPECT_EQ(changed, (std::vector<std::string>{"EditorIntro", "EditorIntro", "EditorIntro", "Quiet", "RunTutorial",
                                               "EditorOutro"}));
  EXPECT_EQ(Stored("EditorIntro"), 0);
  EXPECT_EQ(Stored("Quiet"), 2);
  EXPECT_EQ(InstructionStateManager::GetState(InstructionStateManager::StateDictID::RunTutorial), Value::FINISHED);
}

TEST_F(InstructionStateManagerTest, TheLastFinishedStateOfAFlagGrantsItAndAProgressChangeSetsTheStates) {
  LogIn(Progress::NONE);
  MakeManager();
  // Two states are tied to EDIT_ACCESS. Finishing one isn't enough while the other is only
  // STARTED; the write that finishes the second one grants the flag.
  InstructionStateManager::SetDictValue("EditorIntro", Value::FINISHED, false);
  InstructionStateManager::SetDictValue("EditorOutro", Value::STARTED, false);
  Settle();
  EXPECT_FALSE(UserManager::User->HasProgressed(Progress::EDIT_ACCESS)) << "another state is still STARTED";
  InstructionStateManager::SetDictValue("EditorOutro", Value::FINISHED, false);
  // The grant may still be under way when SetDictValue returns, so the test settles before it
  // looks at the player.
  Settle();
  EXPECT_TRUE(UserManager::User->HasProgressed(Progress::EDIT_ACCESS));

  // The flag taken away resets its states; the others keep theirs.
  InstructionStateManager::SetDictValue("Quiet", Value::STARTED, false);
  // Passing false reports the flag as lost. Both states tied to it go from FINISHED back to NONE,
  // while Quiet, tied to no flag, stays STARTED.
  InstructionStateManager::OnProgressChanged(Progress::EDIT_ACCESS, false);
  EXPECT_EQ(InstructionStateManager::GetDictValue("EditorIntro"), Value::NONE);
  EXPECT_EQ(InstructionStateManager::GetDictValue("EditorOutro"), Value::NONE);
  EXPECT_EQ(InstructionStateManager::GetDictValue("Quiet"), Value::STARTED);
}

TEST_F(InstructionStateManagerTest, LoginClampsHardOnANewStoreAndSoftlyOtherwise) {
  struct Case {
    const char* what;
    bool newStore;
    Progress progress;
    Value intro;
  };
  // The stored value is STARTED in all three cases. On a new store, a player without the flag is
  // set back to NONE. On an ordinary start the same player keeps STARTED, so a tutorial in
  // progress isn't lost. A player who has the flag is raised to FINISHED.
  for (const Case& c : {Case{"a new store without the flag", true, Progress::NONE, Value::NONE},
                        Case{"an ordinary start without the flag", false, Progress::NONE, Value::STARTED},
                        Case{"an ordinary start with the flag", false, Progress::EDIT_ACCESS, Value::FINISHED}}) {
    SCOPED_TRACE(c.what);
    LogIn(c.progress);  // a new player's login empties the store: the stored states come after it
    TambleEngine::PlayerPrefs::SetLocalValue("%%EditorIntro", 1);
    TambleEngine::PlayerPrefs::SetLocalValue("%%Everything", 1);
    TambleEngine::PlayerPrefs::SetIsNew(c.newStore);
    // The login in an earlier pass has marked the states as fetched, so each pass clears the mark
    // to have the clamp run again.
    InstructionStateManager::SetStatesFetched(false);
    MakeManager();
    EXPECT_TRUE(InstructionStateManager::StatesFetched());
    EXPECT_EQ(InstructionStateManager::GetDictValue("EditorIntro"), c.intro);
    EXPECT_EQ(InstructionStateManager::GetDictValue("Everything"), Value::STARTED) << "ALL is never clamped";
    // The next pass builds its own host and manager, so this one must be gone, along with what
    // ScenePersistent remembers of it.
    Platform::Engine::World::DestroyAll();
    TambleEngine::GraphicalInterface::ScenePersistent::ResetForTests();
  }
  // The mark is static, and tests that follow expect an ordinary store.
  TambleEngine::PlayerPrefs::SetIsNew(false);
}

// The next scene's copy of the persistent host is destroyed when the live
// host is adopted again; the live manager's fetched states stay fetched, so
// the tutorial flows of the new scene still start.
TEST_F(InstructionStateManagerTest, ANextScenesDuplicateManagerLeavesTheStatesFetched) {
  LogIn(Progress::NONE);
  MakeManager();
  ASSERT_TRUE(InstructionStateManager::StatesFetched());
  // A second host with its own manager, as loading another scene would create. The copy is never
  // configured; running the routine again has to remove it and keep the live one.
  auto* duplicate = Platform::Engine::SceneObject::Create("ScenePersistent");
  duplicate->AddComponent<TambleEngine::GraphicalInterface::ScenePersistent>();
  Platform::Engine::SceneObject::Create("InstructionStateManager", duplicate)->AddComponent<InstructionStateManager>();
  Platform::Engine::Routines::Start(TambleEngine::GraphicalInterface::ScenePersistent::InitializeIE());
  Frames(3);
  Settle();
  EXPECT_EQ(Platform::Engine::World::FindComponents<InstructionStateManager>().size(), 1u) << "the copy went";
  EXPECT_TRUE(InstructionStateManager::StatesFetched());
}

TEST_F(InstructionStateManagerTest, UnknownKeysAreLoggedAndAWriteBeforeLoginIsFatal) {
  MakeManager();
  // Started after the manager is built, so that only messages from the lookups below are captured.
  TestSupport::EngineLogCapture log;
  EXPECT_EQ(InstructionStateManager::GetDictValue("Nope"), Value::NONE);
  EXPECT_TRUE(
      log.Contains("InstructionStateManager: Tried getting value from dictionary but the key didn't exist. Nope"));
  EXPECT_FALSE(InstructionStateManager::HasDictKey("Nope"));
  EXPECT_TRUE(InstructionStateManager::HasDictKey("HasStoryMode"));

  // With no player there is no one to store a state for. The write ends in one fatal report that
  // asks to quit, and the -1 below shows that it stopped before anything was stored.
  UserManager::User.reset();
  InstructionStateManager::SetDictValue("HasStoryMode", Value::FINISHED, true);
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->quits, (std::vector<bool>{true}));
  EXPECT_EQ(Stored("HasStoryMode"), -1);
}

TEST_F(InstructionStateManagerTest, ASectionsRunTutorialWriteBeforeLoginWaitsForTheLogin) {
  using TambleEngine::GraphicalInterface::ProgressionServices;
  MakeManager();
  UserManager::User.reset();
  TambleEngine::Progression::Install();
  // Written through the services, a state without a player is held back instead of being fatal.
  // Two writes are made before the login, and only the second, FINISHED, may reach the store.
  ProgressionServices::Current().SetRunTutorialState(ProgressionServices::InstructionValue::NONE);
  ProgressionServices::Current().SetRunTutorialState(ProgressionServices::InstructionValue::FINISHED);
  Frames(3);
  EXPECT_TRUE(fatal->reports.empty());
  LogIn(Progress::NONE);
  // The held write is applied in a later frame once the login is there, so a few frames have to
  // pass.
  Frames(3);
  EXPECT_TRUE(fatal->reports.empty());
  EXPECT_EQ(Stored("RunTutorial"), 2) << "the last write, applied once";
  // Progression::Install set these for the whole process, so they are removed before another test
  // runs.
  ProgressionServices::Install(nullptr);
  TambleEngine::Network::UserProgression::Install(nullptr);
}

// Needs no player or cloud, as ReadConfiguration is static and works from a path alone.
TEST(InstructionStateConfiguration, TheShippedStatesHoldTheFiveKeysAndABrokenFileIsRefused) {
  const auto shipped = InstructionStateManager::ReadConfiguration(
      std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "tutorials" / InstructionStateManager::statesFileName);
  EXPECT_GE(shipped.states.size(), 5u);
  EXPECT_EQ(shipped.analyticsSortStateList,
            (std::vector<InstructionStateManager::SortState>{InstructionStateManager::SortState::TUTORIAL}));

  // The process id is part of the name, so test processes running at the same time don't overwrite
  // each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("tamble-states-" + std::to_string(::getpid()) + ".json");
  // The first text has only one of the five required keys, the second gives progress as a number,
  // and the third isn't JSON. All must end in a runtime_error; a parse exception of the JSON
  // library isn't one, so letting it through would fail the test.
  for (const char* text : {R"({"states": [{"key": "HasEditorTutorial"}]})",
                           R"({"states": [{"key": "RunTutorial", "progress": 3}]})", "not json"}) {
    SCOPED_TRACE(text);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_THROW(InstructionStateManager::ReadConfiguration(file), std::runtime_error);
  }
  std::filesystem::remove(file);
}

}  // namespace
