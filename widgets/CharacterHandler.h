// The dialogue characters that speak through the speech bubbles, by key
// name: each with its name, portrait and sounds. The hub's cast installs
// itself as the source; until then a cast of one, "WorkshopKeeper", speaks
// with the bubble template's own portrait. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CharacterHandler {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CharacterHandler>();
  static constexpr const char* workshopKeeper = "WorkshopKeeper";

  // A dialogue character, as the speech bubbles read it.
  struct Character {
    std::string name;
    // None: the bubble keeps its template's portrait.
    std::shared_ptr<const Platform::UI::Sprite> portraitSprite;
    // Sound clip-list names; empty plays nothing.
    std::string audioEnterFeedbackClipName;
    std::string audioCloseFeedbackClipName;
    std::vector<std::string> audioTalkFeedbackClipNames;
    // A talk sound every this many letters (below 1 counts as 1).
    int audioTalkFeedbackEveryXLetter = 5;
  };

  // Where the characters come from.
  class Cast {
  public:
    virtual ~Cast() = default;
    // None when the cast has no character of that key.
    virtual std::shared_ptr<const Character> Find(const std::string& keyName) const = 0;
  };

  // The character of that key; none, with a logged error, when there is no such character.
  static std::shared_ptr<const Character> GetCharacter(const std::string& keyName);
  // None puts the default cast back.
  static void Install(std::unique_ptr<Cast> cast);
  // The default cast's workshop keeper.
  static std::shared_ptr<const Character> DefaultWorkshopKeeper();
};

}  // namespace TambleEngine::GraphicalInterface
