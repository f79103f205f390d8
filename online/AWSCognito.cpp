/*
 * Obtains the cloud identity id, keeps it in user.id and uses it to address the string records of
 * that identity's sync datasets. A write first lists the dataset, because the update carries the
 * listing's session token and the record's last sync count. Counts from listings and updates
 * gather in syncCounts_. Reply handlers hold a weak pointer to alive_ and return at once when the
 * object is gone. An identity change replaces both the id and the sync client, so later calls go
 * to the new identity.
 */
#include "online/AWSCognito.h"

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "online/CloudFailures.h"
#include "online/NetworkManager.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TambleEngine::Network {

namespace {

constexpr const char* identityDataset = "identityID";
// The error code of an update whose sync count is out of date; SendUpdate retries on this code
// alone.
constexpr const char* staleCountCode = "ResourceConflictException";

void Fatal(const ErrorHandler::WrappedException& failure) {
  ErrorHandler::ErrorExceptionInterface::DoException(failure, true);
}

}  // namespace

std::string AWSCognito::identityPoolID;

// The factory member is declared before syncClient_, so it is already in place when the
// initialiser list calls it to make the first client.
AWSCognito::AWSCognito(Platform::Cloud::IdentityService& cred, SyncClientFactory syncClientFactory)
    : cred_(cred), syncClientFactory_(std::move(syncClientFactory)), syncClient_(&syncClientFactory_()) {
  std::weak_ptr<bool> alive = alive_;
  cred_.SetIdentityChanged([this, alive](const std::string& oldId, const std::string& newId) {
    // The ids are captured by value because the work runs after the notice has returned. The alive
    // check sits inside the posted work, since the object may be destroyed before its turn comes.
    Platform::Engine::MainThreadDispatcher::Post([this, alive, oldId, newId] {
      if (alive.lock()) OnIdentityChanged(oldId, newId);
    });
  });
}

void AWSCognito::OnIdentityChanged(const std::string&, const std::string& newId) {
  Debug::Log("Cognito Identity Changed.");
  // The id and the client must both be replaced before UpdateDataset below, which addresses the
  // record with them.
  user.id = newId;
  PlayerPrefs::SetLocalValue(identityDataset, newId);
  syncClient_ = &syncClientFactory_();
  // The new identity's own dataset names it, as the sign-in does for a known one.
  UpdateDataset(identityDataset, {identityDataset, newId});
}

void AWSCognito::UnauthLogin(IdCallback callback) {
  user.authenticated = false;
  // Passing false lets a cached identity id settle the login without asking the service.
  GetIdentityID(false, std::move(callback));
}

void AWSCognito::FacebookLogin(const std::string&, IdCallback callback) {
  // The identity service takes no provider logins yet; the sign-in is kept
  // as the guest one with the flag the profile reads.
  user.authenticated = true;
  PlayerPrefs::SetLocalValue("LoggedInWithFacebook", 1);
  GetIdentityID(true, std::move(callback));
}

// Settles user.id from the cache or the service, then sets up the other services and records the
// id in its own dataset. With a cached guest id the callback runs before this method returns;
// otherwise it runs from the service's reply. A failed request goes to Fatal and the callback is
// not called.
void AWSCognito::GetIdentityID(bool auth, IdCallback callback) {
  const std::string cached = cred_.CachedIdentityId().value_or("");
  // A login with auth set asks the service even when an id is cached.
  if (!auth && !cached.empty()) {
    Debug::Log("Cached Identity ID: " + cached);
    user.id = cached;
    UpdateDataset(identityDataset, {identityDataset, user.id});
    NetworkManager::SetUpAWSServices({user.id, {}});
    if (callback) callback(user.id);
    return;
  }
  Debug::Log("No Cached Identity ID and/or logging in authenticated.");
  std::weak_ptr<bool> alive = alive_;
  cred_.GetIdentityId([this, alive, callback](const Platform::Cloud::CloudResult<std::string>& result) {
    if (!alive.lock()) return;
    if (!result.Ok()) {
      Fatal(WrapFailure("AWSCognito.GetIdentityID", result.error));
      return;
    }
    // The try also covers the service setup and the caller's callback, so a standard exception
    // thrown there is reported as a failed sign-in.
    try {
      // The identity service keeps its cache ("/id.cache") as it hands out the id.
      user.id = *result.value;
      Debug::Log("New Identity ID: " + user.id);
      NetworkManager::SetUpAWSServices({user.id, {}});
      UpdateDataset(identityDataset, {identityDataset, user.id});
      if (callback) callback(user.id);
    } catch (const std::exception& error) {
      Fatal(WrapFailure("AWSCognito.GetIdentityID", error));
    }
  });
}

std::int64_t AWSCognito::SyncCount(const std::string& dataset, const std::string& key) const {
  const auto found = syncCounts_.find({dataset, key});
  return found == syncCounts_.end() ? 0 : found->second;
}

void AWSCognito::StoreCounts(const std::string& dataset,
                             const std::vector<Platform::Cloud::SyncService::Record>& records) {
  // Replaces the counts of the listed records and leaves those of other records alone.
  for (const auto& record : records) syncCounts_[{dataset, record.key}] = record.syncCount;
}

// Sends one replace patch after listing the dataset. If this run has not seen the record and the
// listing gives it count 7, the patch goes out with 7 instead of 0. If the listing fails, the
// error is logged and the write is still sent, with the remembered count and an empty token.
void AWSCognito::UpdateDataset(const std::string& dataset, std::pair<std::string, std::string> keyValuePairs) {
  Platform::Cloud::SyncService::Patch patch;
  patch.op = Platform::Cloud::SyncService::Patch::Op::Replace;
  patch.key = std::move(keyValuePairs.first);
  patch.value = std::move(keyValuePairs.second);
  patch.syncCount = SyncCount(dataset, patch.key);
  std::weak_ptr<bool> alive = alive_;
  syncClient_->ListRecords(
      user.id, dataset, 0,
      [this, alive, dataset, patch](const Platform::Cloud::CloudResult<Platform::Cloud::SyncService::Records>& listed) {
        if (!alive.lock()) return;
        std::string token;
        // The captured patch is const inside the handler, so the count is changed on a copy.
        auto current = patch;
        if (listed.Ok()) {
          token = listed.value->syncSessionToken;
          // The counts of an earlier run are only in the listing.
          StoreCounts(dataset, listed.value->records);
          current.syncCount = SyncCount(dataset, patch.key);
        } else {
          Debug::LogError(FailureText(CloudErrorException(listed.error)));
        }
        // True allows one retry if the count turns out to be stale.
        SendUpdate(dataset, current, token, true);
      });
}

// Sends the patch and stores the counts that come back. On a stale count it lists again and calls
// itself with refreshOnStale false, so a write is sent at most twice. Other errors, and a second
// stale count, are logged and end the write; the caller is not told.
void AWSCognito::SendUpdate(const std::string& dataset, Platform::Cloud::SyncService::Patch patch,
                            const std::string& token, bool refreshOnStale) {
  using Platform::Cloud::CloudResult;
  using Platform::Cloud::SyncService;
  std::weak_ptr<bool> alive = alive_;
  syncClient_->UpdateRecords(
      user.id, dataset, token, {patch},
      [this, alive, dataset, patch, refreshOnStale](const CloudResult<std::vector<SyncService::Record>>& updated) {
        if (!alive.lock()) return;
        if (updated.Ok()) {
          StoreCounts(dataset, *updated.value);
          return;
        }
        if (!refreshOnStale || updated.error.code != staleCountCode) {
          Debug::LogError(FailureText(CloudErrorException(updated.error)));
          return;
        }
        // Someone else wrote the record since we last saw it: take the
        // fresh count and send the write once more.
        syncClient_->ListRecords(user.id, dataset, 0,
                                 [this, alive, dataset, patch](const CloudResult<SyncService::Records>& listed) {
                                   if (!alive.lock()) return;
                                   if (!listed.Ok()) {
                                     Debug::LogError(FailureText(CloudErrorException(listed.error)));
                                     return;
                                   }
                                   StoreCounts(dataset, listed.value->records);
                                   // Just the count is renewed. The value stays, so a successful
                                   // retry replaces what the other writer stored.
                                   SyncService::Patch fresh = patch;
                                   fresh.syncCount = SyncCount(dataset, patch.key);
                                   SendUpdate(dataset, fresh, listed.value->syncSessionToken, false);
                                 });
      });
}

// Hands the dataset to the callback as a key/value map. A dataset that does not exist yet gives an
// empty map, while a failed listing goes to Fatal without calling the callback.
void AWSCognito::GetDataset(const std::string& dataset, std::function<void(const Records&)> callback) {
  std::weak_ptr<bool> alive = alive_;
  syncClient_->ListRecords(user.id, dataset, 0,
                           [this, alive, dataset, callback](
                               const Platform::Cloud::CloudResult<Platform::Cloud::SyncService::Records>& listed) {
                             if (!alive.lock()) return;
                             if (!listed.Ok()) {
                               Fatal(WrapFailure("Failed getting dataset!", listed.error));
                               return;
                             }
                             try {
                               Records records;
                               if (listed.value->datasetExists) {
                                 for (const auto& record : listed.value->records) {
                                   // A record without a value is left out of the map, but its
                                   // count is still stored below for a later write to the same
                                   // key.
                                   if (record.value) records[record.key] = *record.value;
                                 }
                                 StoreCounts(dataset, listed.value->records);
                               }
                               if (callback) callback(records);
                             } catch (const std::exception& error) {
                               Fatal(WrapFailure("Failed getting dataset!", error));
                             }
                           });
}

void AWSCognito::WipeDatasets() {
  std::weak_ptr<bool> alive = alive_;
  syncClient_->ListDatasets(
      user.id,
      [this, alive](const Platform::Cloud::CloudResult<std::vector<Platform::Cloud::SyncService::Dataset>>& listed) {
        if (!alive.lock()) return;
        if (!listed.Ok()) {
          Debug::LogError(FailureText(WrapFailure("AWSCognito.WipeDatasets", listed.error)));
          return;
        }
        // The names are copied out because the deletions go on after this reply's result is gone.
        std::vector<std::string> names;
        for (const auto& dataset : *listed.value) names.push_back(dataset.name);
        DeleteDatasets(std::move(names), 0);
      });
}

// Deletes one dataset per call and starts the next from the reply. The first failure ends the
// chain: with three names and an error on the second, the first is gone and the third is not
// requested.
void AWSCognito::DeleteDatasets(std::vector<std::string> names, std::size_t next) {
  if (next >= names.size()) return;
  std::weak_ptr<bool> alive = alive_;
  // Copied first, because names is moved into the reply handler within the call that also needs
  // this name, and the order in which arguments are evaluated is not fixed.
  const std::string name = names[next];
  syncClient_->DeleteDataset(user.id, name,
                             [this, alive, names = std::move(names),
                              next](const Platform::Cloud::CloudResult<Platform::Cloud::Nothing>& deleted) mutable {
                               if (!alive.lock()) return;
                               if (!deleted.Ok()) {
                                 Debug::LogError(FailureText(WrapFailure("AWSCognito.WipeDatasets", deleted.error)));
                                 return;
                               }
                               DeleteDatasets(std::move(names), next + 1);
                             });
}

bool AWSCognito::MergeAccounts(const std::string&, const std::string&) const { return true; }

}  // namespace TambleEngine::Network
