// What the contest data asks of the layers around it: the finished login,
// the catalog's "EVENT_LIST", catalog items, picture downloads, the
// player's own submissions and the contest picker's dialog (which lives
// with the widgets above this layer). The program's defaults use the online
// layer and the catalog; no dialog is installed until the front end puts
// one in, and without one the picker answers "no contest". Tests install
// their own. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventServices {
public:
  using Json = nlohmann::ordered_json;
  using Bytes = std::vector<std::uint8_t>;
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;

  // One entry of the picker: the contest's id and name, none for "no contest".
  struct Choice {
    std::optional<int> eventId;
    std::string name;
  };

  virtual ~EventServices() = default;

  // UserManager::WaitAsyncLogin.
  virtual void WaitAsyncLogin(std::function<void()> action);
  // The custom data of the catalog's "EVENT_LIST" metadata item; none without one.
  virtual std::optional<Json> EventListData();
  // The catalog's inventory item of the key; none for an unknown key.
  virtual ItemPtr InventoryItem(const std::string& key);
  // NetworkManager::DownloadObject from the game's bucket, no MD5,
  // prioritised, 3 attempts, no pop-up: the bytes (none when nothing came)
  // or the failure.
  virtual void Download(const std::string& remotePath, const std::string& localPath,
                        std::function<void(std::optional<Bytes>)> onBytes,
                        std::function<void(const std::exception&)> onFailure);
  // CreationRetriever::Update and its one-shot update action.
  virtual void UpdateCreations(std::function<void()> onUpdated);
  // How many of the player's levels are submitted to the contest, from
  // the updated lists (CreationRetriever::FetchInEvent).
  virtual int SubmissionCount(int eventId);
  // The "EventShelfSelectionScreen" dialog: the info text, the entries,
  // the preselected one; confirming gives an entry's index, cancelling
  // calls `onCancel`. False when no dialog could be shown.
  virtual bool OpenSelection(const std::string& infoText, const std::vector<Choice>& choices, std::size_t preselected,
                             std::function<void(std::size_t)> onConfirm, std::function<void()> onCancel);

  static EventServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<EventServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::Events
