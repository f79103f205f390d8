// The dialogue characters that speak through the speech bubbles, by key
// name: each with its name, portrait and sounds. A persistent manager holds
// the cast; the shipped cast ("WorkshopKeeper" and "WorkshopKeeperSad",
// their portraits drawn in code) fills it at start-up and also answers
// while no manager is on the persistent host. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Sprite.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class CharacterHandler : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CharacterHandler>();
  static constexpr const char* workshopKeeper = "WorkshopKeeper";
  static constexpr const char* workshopKeeperSad = "WorkshopKeeperSad";
  static constexpr const char* notFoundMessage = "Couldn't find a character";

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
  using CharacterDict = std::map<std::string, std::shared_ptr<const Character>>;

  CharacterDict characterDictionary;

  // The manager on the persistent host; none (logged) when there is none.
  static CharacterHandler* Instance();
  // The character stored under the key. An unknown key logs an error and
  // throws std::runtime_error ("Couldn't find a character"): the caller's
  // dialog does not open.
  static std::shared_ptr<const Character> GetCharacter(const std::string& keyName);
  // The shipped cast's workshop keeper as it answers without a graphics
  // context (no portrait).
  static std::shared_ptr<const Character> DefaultWorkshopKeeper();
  // The shipped cast; with a live graphics context the portraits are drawn.
  static CharacterDict ShippedCast();

  // Fills an empty dictionary with the shipped cast.
  void Init() override;

private:
  static CharacterHandler* QuietInstance();
  static Platform::Engine::Handle<CharacterHandler> cached;
};

}  // namespace TambleEngine::GraphicalInterface
