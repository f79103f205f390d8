#include "widgets/CharacterHandler.h"

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class DefaultCast final : public CharacterHandler::Cast {
public:
  std::shared_ptr<const CharacterHandler::Character> Find(const std::string& keyName) const override {
    return keyName == CharacterHandler::workshopKeeper ? CharacterHandler::DefaultWorkshopKeeper() : nullptr;
  }
};

std::unique_ptr<CharacterHandler::Cast>& Slot() {
  static std::unique_ptr<CharacterHandler::Cast> cast = std::make_unique<DefaultCast>();
  return cast;
}

}  // namespace

std::shared_ptr<const CharacterHandler::Character> CharacterHandler::DefaultWorkshopKeeper() {
  static const std::shared_ptr<const Character> keeper = [] {
    auto made = std::make_shared<Character>();
    made->name = "Workshop Keeper";
    made->audioEnterFeedbackClipName = "UI_Pop";
    made->audioCloseFeedbackClipName = "UI_Shelf_Out";
    made->audioTalkFeedbackClipNames = {"Text_Bubble_01"};
    return made;
  }();
  return keeper;
}

std::shared_ptr<const CharacterHandler::Character> CharacterHandler::GetCharacter(const std::string& keyName) {
  std::shared_ptr<const Character> found = Slot()->Find(keyName);
  if (!found) Debug::LogError(std::string(className) + ": Couldn't find character in dictionary. " + keyName);
  return found;
}

void CharacterHandler::Install(std::unique_ptr<Cast> cast) {
  Slot() = cast ? std::move(cast) : std::make_unique<DefaultCast>();
}

}  // namespace TambleEngine::GraphicalInterface
