// The screen markers of the instances named "Player" and "Goal" of the
// edited project, as far as the editor manager drives them: finding the two
// instances, resetting the markers and the per-frame step that shows the
// markers only while editing. Their graphics come with the editing page.
// One component in the editor scene; its operations are class-wide and act
// on the one found in the scene.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ImportantInstanceTracker final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ImportantInstanceTracker";

  enum class GraphicKey { NORMAL = 0 };

  static ImportantInstanceTracker* Instance();
  // Finds the player and the goal of the edited project.
  static void Init();
  // Both markers back to NORMAL.
  static void Clear();
  static void UpdateCall();
  static void SetActive(bool active);

  bool IsInit() const { return isInit; }
  // Whether the markers showed in the last frame step.
  bool RootShown() const { return rootShown; }
  std::optional<std::uint32_t> PlayerGUID() const { return playerGUID; }
  std::optional<std::uint32_t> GoalGUID() const { return goalGUID; }
  GraphicKey PlayerKey() const { return playerKey; }
  GraphicKey GoalKey() const { return goalKey; }

private:
  bool isInit = false;
  bool isActive = true;
  bool rootShown = false;
  std::optional<std::uint32_t> playerGUID;
  std::optional<std::uint32_t> goalGUID;
  GraphicKey playerKey = GraphicKey::NORMAL;
  GraphicKey goalKey = GraphicKey::NORMAL;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
