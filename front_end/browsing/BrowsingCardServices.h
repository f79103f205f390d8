// The level cards' facts from the online layer: the player's stars and own
// levels, the app version a level was made with and the player's contest
// votes, and the level browser's page and direction for the thumbnails'
// place in the queue.
#pragma once

#include <optional>
#include <string>

#include "widgets/LevelCardServices.h"

namespace TambleEngine::GraphicalInterface {

class BrowsingCardServices final : public LevelCardServices {
public:
  std::optional<Stars> GetBeatenLevel(const std::string& levelKey) const override;
  bool IsOwnCreation(const std::string& levelKey) const override;
  bool IsOldAppVersion(const BaseMetaData& level) const override;
  bool HasVotedOnLevel(const std::string& levelKey, int contestId) const override;
  bool IsLevelBrowserCurrent() const override;
  bool PositivePageDirection() const override;

  static void Install();
};

}  // namespace TambleEngine::GraphicalInterface
