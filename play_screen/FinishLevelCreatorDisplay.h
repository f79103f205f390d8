// The level and its creator on a finish screen: the level's name, "by" and
// the creator's name, and the creator's avatar once it has arrived. Both
// names come from other players: they are shown as plain text (markup
// shows as typed) and cut to 64 characters. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "play_screen/FinishLevelManager.h"

namespace TambleEngine::GraphicalInterface {

class FinishLevelCreatorDisplay final : public Platform::Engine::Component {
public:
  static constexpr std::size_t maxNameLength = 64;

  // URL unescaping that keeps a malformed escape ("%ZZ", a lone "%") as
  // typed; a name whose escapes do not decode to UTF-8 is kept whole as typed.
  static std::string DecodeLevelName(std::string_view name);
  // The first `maxNameLength` characters (code points) of UTF-8 text.
  static std::string CutName(std::string_view name);

  void HandleLevelInfo(const FinishLevelManager::FinishData& record);

  // --- Authored data (each optional) ---
  Platform::Engine::Handle<Platform::UI::Label> levelNameText;
  Platform::Engine::Handle<Platform::UI::Label> creatorNameText;
  Platform::Engine::Handle<Platform::UI::Image> creatorThumbnail;
};

}  // namespace TambleEngine::GraphicalInterface
