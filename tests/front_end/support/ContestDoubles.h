// Doubles the contest screens' tests share: the catalog's contest list of
// level-creation contests given by id and dates, and the error dialogs
// noted as "fatal <text>" or "error <text>".
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ErrorDialog.h"
#include "progression/Events/EventServices.h"

namespace ContestTest {

// Serves contest data built from `entries` and answers logins immediately, so contest screens can
// load without an online layer. Items are reported as absent, and downloads stay unanswered.
class ContestList final : public TambleEngine::GraphicalInterface::Events::EventServices {
public:
  struct Entry {
    int id;
    std::string openUntil;
    // Lets a test give just an id and a closing date: `{7, "2090-01-01T00:00:00Z"}` can still be
    // validated until 2091.
    std::string validateUntil = "2091-01-01T00:00:00Z";
  };
  explicit ContestList(std::vector<Entry> initialEntries) : entries(std::move(initialEntries)) {}

  void WaitAsyncLogin(std::function<void()> action) override { action(); }
  // Each contest opened in 2020, named "Contest <id>", scored on Fun, Looks and Idea.
  std::optional<Json> EventListData() override {
    // Built anew on each call, so changes a test makes to `entries` show up the next time the list
    // is read.
    Json events = Json::array();
    for (const Entry& entry : entries)
      events.push_back({{"Name", "Contest " + std::to_string(entry.id)},
                        {"Description", ""},
                        {"ID", entry.id},
                        {"TaskInfoList", Json::array()},
                        {"Graphics", {{"SmallIcon", ""}, {"Banner", ""}, {"Background", ""}, {"GraphicsType", "D"}}},
                        {"Type", "LEVEL_CREATION"},
                        {"Opens_At", "2020-01-01T00:00:00Z"},
                        {"Open_Until", entry.openUntil},
                        {"Validate_Until", entry.validateUntil},
                        {"RewardTiers", Json::array()},
                        {"VoteReward", Json::object()},
                        {"ScoreCategory1", "Fun"},
                        {"ScoreCategory2", "Looks"},
                        {"ScoreCategory3", "Idea"}});
    // With no entries this is still a value, an object whose "Events" array is empty, and not
    // `nullopt`.
    return Json{{"Events", events}};
  }
  ItemPtr InventoryItem(const std::string&) override { return nullptr; }
  // Neither callback is run, so a caller waiting on a picture sees neither success nor failure.
  void Download(const std::string&, const std::string&, std::function<void(std::optional<Bytes>)>,
                std::function<void(const std::exception&)>) override {}

  std::vector<Entry> entries;
};

// Turns each error dialog request into a line of text and creates no dialog.
class RecordingErrors final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  // Keeps a reference, so the vector must outlive this object. The test can go on reading it after
  // handing the factory over.
  explicit RecordingErrors(std::vector<std::string>& sink) : shown(sink) {}
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()>) override {
    // The prefix comes from `quit`: a quitting error with the text "no list" is stored as "fatal
    // no list", others as "error no list".
    shown.push_back(std::string(quit ? "fatal " : "error ") + exception.what());
    return nullptr;
  }
  std::vector<std::string>& shown;
};

}  // namespace ContestTest
