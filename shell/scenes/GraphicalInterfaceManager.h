// The driver of a scene after the first. When the scene handler reports the
// scene loaded it identifies the scene's section by its class and starts
// it; every frame it lets the scene handler start a pending scene load and
// otherwise runs the section's frame work; every fixed step it advances the
// level being played (the play tick); after all frame updates it writes the
// settings store when it changed. The three stages stop for good after a
// fatal error, and each turns an exception into one. Main thread only.
#pragma once

#include <typeindex>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class Section;
class UIElement;

class GraphicalInterfaceManager final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::GraphicalInterfaceManager>();
  static constexpr const char* shortName = "GraphicalInterfaceManager";

  enum class SectionType { ENTRY = 0, MAINMENU = 1, PLAY = 2, EDITOR = 3, ONBOARDING = 4 };

  // The play tick's step: a constant, not the engine's measured step.
  static constexpr float playTickStep = 0.02f;

  // Parents of the scene's pages and page objects, activated when the
  // scene starts; set by the scene.
  Platform::Engine::Handle<Platform::Engine::SceneObject> rootUIPages;
  Platform::Engine::Handle<Platform::Engine::SceneObject> rootUIObjects;

  // The registered manager; otherwise the only live one is registered, and
  // with none or several an error is logged and none returned.
  static GraphicalInterfaceManager* Instance();
  // The registered or the only live manager, without logging.
  static GraphicalInterfaceManager* Find();
  static Section* CurrentSection();
  static SectionType CurrentSectionType();
  static bool IsInit();

  // The section class of a section type; the entry section's is known. A
  // further subclass of a registered class counts as an undefined type.
  static void RegisterSectionClass(std::type_index sectionClass, SectionType type);

  // Starts up and initialises a UI element made after the scene started,
  // once the scene is loaded and both this manager and the UI handler are
  // initialised; nothing before.
  static void StartUpUIElement(UIElement* element);

  // For controls of the scene: the current page's Back, BackToPrevious and ReportBack.
  void Back();
  void BackToPrevious();
  void ReportBack(bool success);

  // Called only by the scene handler's loaded and unloaded reports.
  void OnSceneLoaded();
  void OnSceneUnloaded();
  // True starts the section, false tears it down.
  void LoadSection(bool load);

  // Forgets the registered manager and the scene state (tests).
  static void ResetForTests();

protected:
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

private:
  static void LogError(const char* sentence);
  void PlayTick();

  Platform::Engine::Handle<Section> currentSection_;
  SectionType currentSectionType_ = SectionType::ENTRY;
};

}  // namespace TambleEngine::GraphicalInterface
