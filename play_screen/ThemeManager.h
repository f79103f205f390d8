// Records which visual theme the level on screen uses and stores it on the
// level (its "themeType"), so that the next save keeps it. The authored
// themes (materials of the background and the foreground) are looked up
// for the project's type; their materials have no effect yet. A persistent
// manager; main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "level/ProjectType.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Material;
}
namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class ThemeManager final : public ScenePersistentObject {
public:
  static constexpr const char* className = "ThemeManager";
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ThemeManager>();

  enum class ThemeType { NONE = 0, NORMAL = 1, RAIN = 2, NIGHT = 3, DAY = 4 };

  struct Theme {
    std::vector<std::shared_ptr<Platform::Render::Material>> backgroundMaterials;
    std::vector<std::shared_ptr<Platform::Render::Material>> foregroundMaterials;
  };
  using ThemeDict = std::map<ThemeType, Theme>;

  ThemeDict themeAdvancedDict;
  ThemeDict themeClassicDict;

  // The manager under the persistent host, or none with a logged error.
  static ThemeManager* Instance();
  static ThemeType CurrentThemeType();
  // Records the theme and stores its number on the project (when given).
  static void SetCurrentTheme(ThemeType type, Play::ProjectType projectType, Play::Project* project,
                              float quadScaleMult);
  // Sets the current theme again.
  static void SetQuadScaleMult(float multiplier);

  ThemeType currentThemeType = ThemeType::NONE;
  Play::ProjectType currentProjectType = Play::ProjectType::CLASSIC;
  Play::Project* currentProject = nullptr;  // not owned

  // The manager with the shipped themes, on a new object under `parent`.
  static ThemeManager& Build(Platform::Engine::SceneObject& parent);

  // A project that goes away must not stay recorded.
  void ForgetProject(const Play::Project* project);
};

}  // namespace TambleEngine::GraphicalInterface
