// The editor scene's section: it hides the currency bar, initialises the
// editor manager and then reports the scene ready; each frame it runs the
// pages' work and then the manager's; at tear-down it tears the manager
// down (saving and releasing an open project).
#pragma once

#include "platform/engine/Object.h"
#include "shell/scenes/Section.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorSection final : public Section {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.EditorSection";

  // The cached section, else the scene's; none logged.
  static EditorSection* Instance();

  void UpdateCall() override;

protected:
  void Initialize() override;
  void UnInitialize() override;

private:
  static inline Platform::Engine::Handle<EditorSection> instance;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
