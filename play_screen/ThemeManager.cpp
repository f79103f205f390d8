/*
 * Keeps the current theme, project type and project in one persistent manager and writes the
 * theme's number to the project. SetCurrentTheme does the recording, and SetQuadScaleMult goes
 * through it again with the recorded values. The recorded project is a plain pointer, so
 * ForgetProject has to run before that project is destroyed.
 */
#include "play_screen/ThemeManager.h"

#include "foundation/Debug.h"
#include "level/Project.h"
#include "platform/engine/SceneObject.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {

ThemeManager* ThemeManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<ThemeManager>();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

ThemeManager::ThemeType ThemeManager::CurrentThemeType() {
  const ThemeManager* manager = Instance();
  return manager ? manager->currentThemeType : ThemeType::NONE;
}

void ThemeManager::SetCurrentTheme(ThemeType type, Play::ProjectType projectType, Play::Project* project,
                                   float /*quadScaleMult*/) {
  ThemeManager* manager = Instance();
  if (!manager) return;
  manager->currentThemeType = type;
  manager->currentProjectType = projectType;
  manager->currentProject = project;
  // Stored before the lookup below, so a theme without an entry is still recorded and the lookup
  // merely logs an error.
  if (project) project->SetThemeType(static_cast<int>(type));
  if (type == ThemeType::NONE) return;
  const ThemeDict& themes =
      projectType == Play::ProjectType::CLASSIC ? manager->themeClassicDict : manager->themeAdvancedDict;
  if (!themes.contains(type)) Debug::LogError(std::string(fullClassName) + ": Couldn't find theme.");
}

void ThemeManager::SetQuadScaleMult(float multiplier) {
  const ThemeManager* manager = Instance();
  if (!manager) return;
  // Writes to the recorded project once more, which therefore must still exist.
  SetCurrentTheme(manager->currentThemeType, manager->currentProjectType, manager->currentProject, multiplier);
}

void ThemeManager::ForgetProject(const Play::Project* project) {
  // Another project's end leaves the record alone.
  if (project && currentProject == project) currentProject = nullptr;
}

ThemeManager& ThemeManager::Build(Platform::Engine::SceneObject& parent) {
  // The empty entries matter by their keys alone: NIGHT is found for an advanced project, but logs
  // an error for a classic one, which has just NORMAL.
  auto& manager = Platform::Engine::SceneObject::Create(className, &parent)->AddComponent<ThemeManager>();
  // The shipped themes: the drawn look of the paper in the three lights.
  for (ThemeType type : {ThemeType::NORMAL, ThemeType::NIGHT, ThemeType::DAY}) manager.themeAdvancedDict[type] = {};
  manager.themeClassicDict[ThemeType::NORMAL] = {};
  return manager;
}

}  // namespace TambleEngine::GraphicalInterface
