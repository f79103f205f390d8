// What the level cards need of the player, the online layer, the contests
// and the level browser, which all lie above the cards: the player's stars
// on a level, whether a level is the player's own, made for an older app
// version or voted on in a contest, and whether the browser is the current
// page and which way it last moved. The browsing screens install their own;
// until then no level is beaten, own, old or voted, and thumbnails go first.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "shell/pages/BaseMetaData.h"

namespace TambleEngine::GraphicalInterface {

class LevelCardServices {
public:
  using Stars = std::array<bool, 3>;

  virtual ~LevelCardServices() = default;

  // User::PlayInformation::GetBeatenLevel: the three stars, none when not beaten.
  virtual std::optional<Stars> GetBeatenLevel(const std::string&) const { return std::nullopt; }
  // User::IsOwnCreation.
  virtual bool IsOwnCreation(const std::string&) const { return false; }
  // LevelHandler::IsOldAppVersion of an online level record.
  virtual bool IsOldAppVersion(const BaseMetaData&) const { return false; }
  // NetworkManager::HasVotedOnLevel.
  virtual bool HasVotedOnLevel(const std::string&, int) const { return false; }
  // The level browser is the current page; then its PositivePageDirection.
  virtual bool IsLevelBrowserCurrent() const { return false; }
  virtual bool PositivePageDirection() const { return true; }

  static LevelCardServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<LevelCardServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
