/*
 * Connects the contest code to login, catalog, downloads and the player's creations. Each virtual
 * method is the default, and an installed subclass can replace it; Event, EventManager and
 * TierReward reach whichever is in place through Current(). Missing data comes back as an empty
 * optional, a null pointer or a count of 0.
 */
#include "progression/Events/EventServices.h"

#include <algorithm>

#include "online/NetworkManager.h"
#include "online/UserManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/MetadataItem.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface::Events {

void EventServices::WaitAsyncLogin(std::function<void()> action) {
  Network::UserManager::WaitAsyncLogin(std::move(action));
}

std::optional<EventServices::Json> EventServices::EventListData() {
  // The cast gives null both for a missing item and for one that is not a metadata item.
  const auto item =
      std::dynamic_pointer_cast<Items::MetadataItem>(Database::CatalogDatabase::GetItemByKey("EVENT_LIST"));
  if (!item) return std::nullopt;
  // Going through text yields an ordered_json of its own, independent of the catalog item, whose
  // keys keep the order of the dumped text.
  return Json::parse(item->CustomData().dump());
}

EventServices::ItemPtr EventServices::InventoryItem(const std::string& key) {
  return std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
}

void EventServices::Download(const std::string& remotePath, const std::string& localPath,
                             std::function<void(std::optional<Bytes>)> onBytes,
                             std::function<void(const std::exception&)> onFailure) {
  NetworkManager::DownloadObject(
      "", remotePath, localPath,
      [onBytes = std::move(onBytes)](const Bytes& bytes, const std::string&) {
        if (!onBytes) return;
        // An empty download becomes "no bytes", so the event reports missing data instead of
        // trying to decode it.
        if (bytes.empty())
          onBytes(std::nullopt);
        else
          onBytes(bytes);
      },
      std::nullopt, true, {},
      [onFailure = std::move(onFailure)](const std::exception& failure) {
        if (onFailure) onFailure(failure);
      },
      false, 3);
}

void EventServices::UpdateCreations(std::function<void()> onUpdated) {
  // Without a user the callback still runs, at once, so the picker goes on; SubmissionCount then
  // gives 0.
  if (!Network::UserManager::User) {
    if (onUpdated) onUpdated();
    return;
  }
  auto& retriever = Network::UserManager::User->CreationRetriever();
  retriever.Update();
  retriever.SetOnUpdated(std::move(onUpdated));
}

int EventServices::SubmissionCount(int eventId) {
  if (!Network::UserManager::User) return 0;
  // Written by reference from the lambda, so this relies on FetchInEvent calling back before it
  // returns. Without a call the count stays 0.
  int count = 0;
  Network::UserManager::User->CreationRetriever().FetchInEvent(
      [&count](const Network::CreationRetriever::LevelList& levels) { count = static_cast<int>(levels.size()); }, false,
      eventId);
  return count;
}

bool EventServices::OpenSelection(const std::string&, const std::vector<Choice>&, std::size_t,
                                  std::function<void(std::size_t)>, std::function<void()>) {
  // Makes the picker answer noEventId until a subclass with a dialog is installed.
  return false;
}

EventServices& EventServices::Current() { return SlotWithDefault<EventServices, EventServices>().Get(); }

void EventServices::Install(std::unique_ptr<EventServices> services) {
  SlotWithDefault<EventServices, EventServices>().Set(std::move(services));
}

}  // namespace TambleEngine::GraphicalInterface::Events
