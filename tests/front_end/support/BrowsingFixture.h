// The main-menu scene with the browsing pages, over recording doubles of
// what those pages ask of the online layer, the play screen and the editor
// (identity, likes, reports, shares, lists, the play queue, unpublishing),
// of the level cards' facts (own and beaten levels), of the level pictures
// (answered when the test says) and of the error dialog.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/ExceptionMessages.h"
#include "progression/DailyLevel.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/support/HubFixture.h"
#include "shell/pages/LevelMetaData.h"
#include "widgets/LevelCardServices.h"

namespace BrowsingTest {

namespace GI = TambleEngine::GraphicalInterface;
using TambleEngine::BaseMetaData;
using TambleEngine::LevelMetaData;
using Messages = TestSupport::Messages;

// Requests the test may inspect become text lines in `notes`, in call order, while callbacks that
// the online layer would answer later are stored in fields for the test to run. State the pages
// read, such as `identity`, `liked` and `avatars`, comes from public fields the test fills in.
class RecordingBrowsing final : public GI::BrowsingServices {
public:
  std::string CognitoID() const override { return identity; }
  bool IsLikingProject(const std::string& key) const override { return liked.count(key) > 0; }
  void ToggleLikeProject(const std::string& key) override {
    // `erase` returns how many keys it removed, so 0 means the level wasn't liked and it is
    // inserted instead. The set changes at once, and a following `IsLikingProject` already sees
    // the new state.
    if (!liked.erase(key)) liked.insert(key);
    notes.push_back("toggle like " + key);
  }
  void ReportLevel(const LevelMetaData& level, const std::string& reason) override {
    notes.push_back("report " + level.uuid + " " + reason);
  }
  void PromptShareLevel(const std::string& key, const std::string& name, int contestId) override {
    notes.push_back("share " + key + " " + name + " " + std::to_string(contestId));
  }
  void UnPublishLevel(const std::string& key, std::function<void()> finished) override {
    notes.push_back("unpublish " + key);
    // Holds one callback only: a second unpublish before the test runs this one replaces it.
    // Nothing is removed until the test calls `unpublished`.
    unpublished = std::move(finished);
  }
  void PlayLevels(const BaseMetaData::List& levels, std::shared_ptr<GI::ReportCallback> callback) override {
    std::string line = "play";
    // Uuids are joined in list order, so two levels give "play levels/other/L1.lvl
    // levels/other/L2.lvl" and an empty list gives just "play".
    for (const auto& level : levels) line += " " + level->uuid;
    notes.push_back(line);
    played = std::move(callback);
  }
  void PauseMusic() override { notes.push_back("pause music"); }
  bool GetLevelList(const Search& search, ListCallback callback, bool forceRefresh) override {
    // The callback is stored beside the search and never run here, so a test answers request i
    // through `requests[i].callback`, in whatever order it likes.
    requests.push_back({search, forceRefresh, std::move(callback)});
    return false;
  }
  void ClearLevelLists() override { notes.push_back("clear lists"); }
  void WhenDailyLevelsReady(std::function<void(const DailyLevels&)> ready) override {
    dailyWaits.push_back(std::move(ready));
  }
  void UseOnlineDailyLevels() override {}
  // Answers at once with `cachedBoard` when one is set, else keeps the answer.
  void SetPlayerScore(const TambleEngine::Network::LeaderboardDataManager::FinishRecord& record,
                      std::function<void(Board)> answer) override {
    notes.push_back("score " + record.levelUUID + " " + std::to_string(record.score));
    // With a board set, the answer runs inside this call, before the caller continues. Otherwise
    // only the newest unanswered callback survives in `scoreAnswer`.
    if (cachedBoard) {
      answer(cachedBoard);
    } else {
      scoreAnswer = std::move(answer);
    }
  }
  std::string EquippedAvatarKey() const override { return equippedAvatar; }
  std::shared_ptr<const Platform::UI::Sprite> AvatarSprite(const std::string& key) const override {
    const auto found = avatars.find(key);
    // A key the test hasn't registered yields null rather than a placeholder sprite.
    return found == avatars.end() ? nullptr : found->second;
  }
  void OpenDailyLevelViewer(const std::shared_ptr<TambleEngine::DailyLevel>& level, const DailyLevels& group,
                            std::shared_ptr<GI::UIElement::UXData>) override {
    notes.push_back("daily viewer " + level->MetaData()->uuid + " of " + std::to_string(group.size()));
  }
  void AddProgress(TambleEngine::Network::User::Progress flag) override {
    notes.push_back("progress " + std::to_string(static_cast<int>(flag)));
  }

  struct Request {
    Search search;
    bool refresh = false;
    ListCallback callback;
  };
  // Differs from the default creator "other" in `Level`, so a level counts as this player's by
  // creator only when made with `Level(id, "me")`.
  std::string identity = "me";
  std::set<std::string> liked;
  std::vector<std::string> notes;
  std::vector<Request> requests;
  // Every waiting callback is kept, so a test must run each one itself; none is released by
  // answering another.
  std::vector<std::function<void(const DailyLevels&)>> dailyWaits;
  std::function<void()> unpublished;
  Board cachedBoard;
  std::function<void(Board)> scoreAnswer;
  std::string equippedAvatar;
  std::map<std::string, std::shared_ptr<const Platform::UI::Sprite>> avatars;
  std::shared_ptr<GI::ReportCallback> played;
};

// Answers card questions from two independent containers. Ownership here depends on `own` alone,
// not on a level's creator or on `RecordingBrowsing::identity`, so a test that needs both to agree
// must set both.
class RecordingCards final : public GI::LevelCardServices {
public:
  std::optional<Stars> GetBeatenLevel(const std::string& key) const override {
    const auto found = beaten.find(key);
    // An unlisted level is reported as not beaten, which stays distinct from a level listed in
    // `beaten` with whatever stars the test gave it.
    if (found == beaten.end()) return std::nullopt;
    return found->second;
  }
  bool IsOwnCreation(const std::string& key) const override { return own.count(key) > 0; }
  std::map<std::string, Stars> beaten;
  std::set<std::string> own;
};

// Keeps every picture request until the test answers it.
class HeldPictures final : public LevelMetaData::PictureSource {
public:
  void GetThumbnail(const LevelMetaData& level, TextureCallback success, std::function<void()>, bool) override {
    // The failure action is dropped, so a test can deliver a picture or leave it pending, but
    // can't make the request fail through this double.
    thumbnails.emplace_back(level.uuid, std::move(success));
  }
  void FetchAvatar(const LevelMetaData& level, BaseMetaData::AvatarCallback callback) override {
    avatars.emplace_back(level.uuid, std::move(callback));
  }
  std::vector<std::pair<std::string, TextureCallback>> thumbnails;
  std::vector<std::pair<std::string, BaseMetaData::AvatarCallback>> avatars;
};

// Notes each error report; shows nothing.
class NotedErrors final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()>) override {
    // The messages are extracted now because the exception is only borrowed for this call. `quits`
    // gets its entry right after, so index i in both vectors describes the same report.
    reports.push_back(TestSupport::MessagesOf(exception));
    quits.push_back(quit);
    // Every report is a fresh one, as after the player confirmed the last.
    TambleEngine::ErrorHandler::ErrorExceptionInterface::ResetForTests();
    return nullptr;
  }
  std::vector<Messages> reports;
  std::vector<bool> quits;
};

// Makes a level with its identifying fields filled in. `Level("L1")` gets the uuid
// "levels/other/L1.lvl", and notes and lookups by key use that whole path, not the short id.
inline std::shared_ptr<LevelMetaData> Level(const std::string& id, const std::string& creator = "other") {
  auto level = std::make_shared<LevelMetaData>();
  level->uuid = "levels/" + creator + "/" + id + ".lvl";
  level->name = id;
  level->creatorID = creator;
  level->creatorUsername = creator + " name";
  level->appVersion = "99.0.0";
  // 32 hexadecimal digits, distinct per level.
  level->md5 = std::string(32 - std::min<std::size_t>(id.size(), 32), 'A');
  // Each character becomes the digit at its code modulo 16. For "L1", 'L' is 76 and gives 'C', '1'
  // is 49 and gives '1', so the result is thirty 'A's followed by "C1".
  for (char c : id) level->md5 += "0123456789ABCDEF"[static_cast<unsigned char>(c) % 16];
  // Matters only for ids over 32 characters, which got no padding and would otherwise produce too
  // long a value.
  level->md5 = level->md5.substr(0, 32);
  return level;
}

// Adds the browsing doubles on top of the hub scene. The raw pointers give tests access to doubles
// whose ownership has passed to the services they were installed in.
class BrowsingFixture : public HubTest::HubFixture {
protected:
  void SetUp() override {
    HubFixture::SetUp();
    // A failed ASSERT in the base `SetUp` returns from that function only, so this check is needed
    // to stop here instead of going on with a half-built scene.
    if (HasFatalFailure()) return;
    GI::ProjectViewerTab::ResetForTests();
    GI::LevelBrowser::ResetForTests();
    auto made = std::make_unique<RecordingBrowsing>();
    // Taken before the move below, which leaves `made` empty. The same order applies to `cards`
    // and `errors`.
    browsing = made.get();
    GI::BrowsingServices::Install(std::move(made));
    auto cardFacts = std::make_unique<RecordingCards>();
    cards = cardFacts.get();
    GI::LevelCardServices::Install(std::move(cardFacts));
    pictures = std::make_shared<HeldPictures>();
    LevelMetaData::SetPictureSource(pictures);
    auto noted = std::make_unique<NotedErrors>();
    errors = noted.get();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(noted));
    // The pages already exist, because the base `SetUp` built and initialised them; these calls
    // only look them up.
    viewer = GI::UIHandler::TryGetUIObject<GI::ProjectViewerTab>();
    browser = GI::UIHandler::TryGetUIObject<GI::LevelBrowser>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(browser, nullptr);
  }

  void TearDown() override {
    // The base goes first, so the browsing doubles are still installed while it tears the scene
    // down. They are removed afterwards.
    HubFixture::TearDown();
    LevelMetaData::SetPictureSource(nullptr);
    GI::BrowsingServices::Install(nullptr);
    GI::LevelCardServices::Install(nullptr);
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(nullptr);
    TambleEngine::ErrorHandler::ErrorExceptionInterface::ResetForTests();
    GI::ProjectViewerTab::ResetForTests();
    GI::LevelBrowser::ResetForTests();
  }

  // The browser's shown list, as the online layer's answer makes it.
  std::vector<std::shared_ptr<LevelMetaData>> ShowList(int count) {
    std::vector<std::shared_ptr<LevelMetaData>> list;
    // Ids count from 1, so `ShowList(2)` makes L1 and L2, and a count of 0 hands the browser an
    // empty list.
    for (int i = 1; i <= count; ++i) list.push_back(Level("L" + std::to_string(i)));
    // Delivers the list straight to the browser, so no entry in `requests` is needed or consumed.
    browser->GetLevelListCallback(list);
    return list;
  }

  // Opens the viewer on the level, from another page as the browser does.
  void View(const std::shared_ptr<BaseMetaData>& level) {
    // If the viewer is already showing, it is left for the home tab first, so that the `GoTo`
    // below is a real page change and not a call on the current page.
    if (GI::UIObject::CurrentUIObject() == viewer) {
      tabBar->ToHomeTab(nullptr);
      Frames(30);
    }
    // The level must be set before `GoTo`, so that the page opens with it. The frames afterwards
    // let the page change play out before the test looks.
    viewer->Set(level, true);
    viewer->GoTo();
    Frames(30);
  }

  RecordingBrowsing* browsing = nullptr;
  RecordingCards* cards = nullptr;
  std::shared_ptr<HeldPictures> pictures;
  NotedErrors* errors = nullptr;
  GI::ProjectViewerTab* viewer = nullptr;
  GI::LevelBrowser* browser = nullptr;
};

}  // namespace BrowsingTest
