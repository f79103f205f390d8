// The badges of the achievements by id, a persistent manager. Each badge is
// drawn in code from the achievement's definition and kept under the
// manager; the pop-up and the achievement cards show copies of it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "progression/Achievement.h"
#include "progression/AchievementGraphic.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class AchievementGraphicDictionary : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AchievementGraphicDictionary>();
  static constexpr float badgeSize = 96.0f;

  std::map<int, AchievementGraphic*> achievementGraphicDictionary;

  static AchievementGraphicDictionary* Instance();
  // The dictionary under the persistent host, without a log when there is none.
  static AchievementGraphicDictionary* Find();
  AchievementGraphic* GetAchievementGraphic(int id);

  // A badge for each achievement that has none yet.
  void AddBadges(const std::vector<Achievement*>& achievements);
  // The template path of an achievement's badge.
  static std::string BadgeTemplate(int id);

private:
  static Platform::Engine::Handle<AchievementGraphicDictionary> instance;
};

}  // namespace TambleEngine::GraphicalInterface
