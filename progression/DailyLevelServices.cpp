/*
 * The default form passes login, level list, daily report and beaten-level requests on to the
 * online layer, and answers a campaign load with none. One instance sits behind a static slot:
 * Current hands it out and Install swaps it, so callers reach a double in the same way.
 */
#include "progression/DailyLevelServices.h"

#include "foundation/Debug.h"
#include "online/GetLevelManager.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"

namespace TambleEngine {
namespace {

// Filled on first use, and Install puts a default form in place of null, so Current can
// dereference it.
std::unique_ptr<DailyLevelServices>& Slot() {
  static std::unique_ptr<DailyLevelServices> services = std::make_unique<DailyLevelServices>();
  return services;
}

}  // namespace

void DailyLevelServices::WaitAsyncLogin(std::function<void()> callback) {
  Network::UserManager::WaitAsyncLogin(std::move(callback));
}

bool DailyLevelServices::HasLoggedIn() { return Network::UserManager::HasLoggedIn(); }

void DailyLevelServices::GetDailyLevelList(const std::vector<std::string>& include,
                                           std::function<void(const Rows&)> callback) {
  using Network::GetLevelManager;
  GetLevelManager::Search search(0, GetLevelManager::OrderBy::HOTNESS, "");
  // Copied, so the search does not depend on the caller's list staying alive.
  search.IncludeLevels = std::make_shared<const std::vector<std::string>>(include);
  search.StoryMode = false;
  search.EventID = 0;
  GetLevelManager::GetLevelList(search, std::move(callback), false);
}

void DailyLevelServices::ReportDaily(const std::string& id, std::function<void(std::optional<Json>)> callback) {
  NetworkManager::GrantRewardWithReply(
      "daily", id,
      [callback](const NetworkManager::ItemAmounts&, const Json& reply) {
        // A reply without "dailyLevels", or with one that is not an object, such as null, counts
        // as none.
        const auto record = reply.find("dailyLevels");
        if (callback)
          callback(record != reply.end() && record->is_object() ? std::optional<Json>(*record) : std::nullopt);
      },
      [callback](const std::exception&) {
        if (callback) callback(std::nullopt);
      });
}

std::optional<DailyLevelServices::Beaten> DailyLevelServices::GetBeatenLevel(const std::string& uuid) {
  return Network::User::PlayInformation::GetBeatenLevel(uuid);
}

void DailyLevelServices::LoadCampaignProject(const std::string& referenceName,
                                             std::function<void(ProjectPtr)> callback) {
  Debug::LogError("DailyLevelServices: No project store to load the campaign level " + referenceName + " from.");
  if (callback) callback(nullptr);
}

DailyLevelServices& DailyLevelServices::Current() { return *Slot(); }

// The old instance is destroyed here, so a reference taken earlier from Current must not be used
// afterwards.
void DailyLevelServices::Install(std::unique_ptr<DailyLevelServices> services) {
  Slot() = services ? std::move(services) : std::make_unique<DailyLevelServices>();
}

}  // namespace TambleEngine
