// The installation's cloud identity and the player's small key/value sets
// in the sync datasets. The identity id is the player's user id everywhere
// in the cloud. Main thread only, except the identity-changed notice, which
// hands its work to the main-thread dispatcher.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/cloud/IdentityService.h"
#include "platform/cloud/SyncService.h"

namespace TambleEngine::Network {

class AWSCognito {
public:
  struct User {
    std::string id;
    bool authenticated = false;
  };
  using IdCallback = std::function<void(const std::string&)>;
  using Records = std::map<std::string, std::string>;
  // Makes the sync client on the current credentials; run again after every identity change.
  using SyncClientFactory = std::function<Platform::Cloud::SyncService&()>;

  static constexpr const char* cacheFileName = "/id.cache";
  static std::string identityPoolID;

  AWSCognito(Platform::Cloud::IdentityService& cred, SyncClientFactory syncClientFactory);
  AWSCognito(const AWSCognito&) = delete;
  AWSCognito& operator=(const AWSCognito&) = delete;

  void UnauthLogin(IdCallback callback);
  // The signed-in login; the login sequence does not use it.
  void FacebookLogin(const std::string& token, IdCallback callback);
  void GetIdentityID(bool auth, IdCallback callback);

  void UpdateDataset(const std::string& dataset, std::pair<std::string, std::string> keyValuePairs);
  void GetDataset(const std::string& dataset, std::function<void(const Records&)> callback);
  void WipeDatasets();
  bool MergeAccounts(const std::string& oldDataset, const std::string& mergedDataset) const;

  const User& CurrentUser() const { return user; }
  // The last sync count seen for a record of a dataset; 0 when none.
  std::int64_t SyncCount(const std::string& dataset, const std::string& key) const;

  User user;

private:
  void OnIdentityChanged(const std::string& oldId, const std::string& newId);
  void SendUpdate(const std::string& dataset, Platform::Cloud::SyncService::Patch patch, const std::string& token,
                  bool refreshOnStale);
  void StoreCounts(const std::string& dataset, const std::vector<Platform::Cloud::SyncService::Record>& records);
  void DeleteDatasets(std::vector<std::string> names, std::size_t next);

  Platform::Cloud::IdentityService& cred_;
  SyncClientFactory syncClientFactory_;
  Platform::Cloud::SyncService* syncClient_;
  // Counts are per dataset: one record key may live in several datasets.
  std::map<std::pair<std::string, std::string>, std::int64_t> syncCounts_;
  // Lets replies that come after the wrapper is gone do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TambleEngine::Network
