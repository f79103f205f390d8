// Recording stand-ins of what the user record and the login call around
// the online layer: the catalog and progression managers, the confirm
// dialog and the user-name dialog, each answered when the test says.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/UserNeighbours.h"
#include "shell/services/ConfirmDialogService.h"

namespace TestSupport {

// These doubles stand between the code under test and a test body. Calls are written down in
// public fields or in a journal, and callbacks are kept instead of run, so the test chooses the
// moment a download ends or a dialog is answered. The progression double holds its journal by
// reference: the vector belongs to the test, must outlive the double, and can be shared to check
// the order of calls across objects.
class RecordingUserProgression final : public TambleEngine::Network::NoUserProgression {
public:
  explicit RecordingUserProgression(std::vector<std::string>& initialJournal) : journal(initialJournal) {}

  std::string CachedVersion() override { return cachedVersion; }
  void DownloadDatabase(std::function<void()> done, const std::string& announcedVersion) override {
    journal.push_back("download " + announcedVersion);
    // The version changes when the test runs this, not when the download is asked for, and it
    // changes before done is called, so done already reads the new one. A second request replaces
    // a download still held.
    heldDownload = [this, done, announcedVersion] {
      cachedVersion = announcedVersion;
      if (done) done();
    };
  }
  std::optional<CatalogItem> GetItemByKey(const std::string& key) override {
    const auto found = items.find(key);
    if (found == items.end()) return std::nullopt;
    return found->second;
  }
  void InitializeRankFromServer(int rank, int xp, int totalXP) override {
    journal.push_back("rank " + std::to_string(rank) + " " + std::to_string(xp) + " " + std::to_string(totalXP));
  }
  void InitRegularAchievement(int id, int progress, std::optional<std::string> completionDate) override {
    // A missing completion date is written as a dash: id 7 with progress 3 and no date gives
    // "achievement 7 3 -".
    journal.push_back("achievement " + std::to_string(id) + " " + std::to_string(progress) + " " +
                      completionDate.value_or("-"));
  }
  void UpdateAchievementProgress(int id, int amount) override {
    journal.push_back("advance " + std::to_string(id) + " by " + std::to_string(amount));
  }
  void InitStoryMode(const Json& story) override { journal.push_back("story " + story.dump()); }
  std::vector<std::string> GetAllCampaignIDs() override { return campaignIds; }

  // The catalog items of the shipped catalog that the record reads.
  void AddShippedItems() {
    // The default list names the fox and the wooden border, which are added below. The cat is a
    // valid avatar outside that list, so a test has an item that exists without being a default
    // one.
    items["DEFAULT_ITEMS"] = {{"Config"}, false, Json{{"ItemList", {"AVATAR_FOX", "BORDER_WOOD"}}}};
    items["STORYMODE"] = {{"Config"}, false, Json{{"chapters", Json::array()}}};
    items["AVATAR_FOX"] = {{"Avatar"}, true, std::nullopt};
    items["AVATAR_CAT"] = {{"Avatar"}, true, std::nullopt};
    items["BORDER_WOOD"] = {{"AvatarBorder"}, true, std::nullopt};
  }

  std::vector<std::string>& journal;
  std::string cachedVersion = "1";
  std::map<std::string, CatalogItem> items;
  std::function<void()> heldDownload;
  std::vector<std::string> campaignIds;
};

class RecordingConfirm final : public TambleEngine::GraphicalInterface::ConfirmDialogService {
public:
  using Action = TambleEngine::GraphicalInterface::Utility::ActionDelegate;
  void Show(const std::string& templateName, const std::string& text, Action onConfirm, Action onCancel) override {
    asked.push_back(templateName + ": " + text);
    // A later dialog replaces both callbacks while the earlier text stays in asked, so a test
    // answers the latest one.
    confirm = std::move(onConfirm);
    cancel = std::move(onCancel);
  }
  std::vector<std::string> asked;
  Action confirm;
  Action cancel;
};

class RecordingNameDialog final : public TambleEngine::Network::UserNameDialog {
public:
  void Open(const Request& request, Answer initialAnswer) override {
    requests.push_back(request);
    // Kept until the test calls it; opening the dialog gives no answer by itself.
    answer = std::move(initialAnswer);
  }
  std::vector<Request> requests;
  Answer answer;
};

}  // namespace TestSupport
