/*
 * Holds the services the shelves currently use and the default way a locked card speaks. One
 * owning slot backs both static methods: Current hands out a reference to its content and Install
 * replaces it. The fallback class fills in just the pure virtual methods, so its dialogs, level
 * names and inventory lookups run the base class versions.
 */
#include "widgets/ShelfServices.h"

#include <exception>
#include <utility>

#include "widgets/CharacterHandler.h"
#include "widgets/TextBubbleInterface.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class NoShelfServices final : public ShelfServices {
public:
  Platform::UI::Color GetTagColor(std::int32_t) const override { return Platform::UI::Color::White(); }
  bool IsLocked(const std::string&) const override { return false; }
  std::optional<std::string> GetLockedInformation(const std::string&) const override { return std::nullopt; }
  std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(std::int32_t) const override {
    return {};
  }
};

// Built on first use, so even a call during static initialisation finds the fallback.
std::unique_ptr<ShelfServices>& Slot() {
  static std::unique_ptr<ShelfServices> services = std::make_unique<NoShelfServices>();
  return services;
}

}  // namespace

void ShelfServices::DisplayDialog(const std::string& text, const std::string& characterKey, BubblePosition position,
                                  std::shared_ptr<Platform::Render::Texture> picture, BubbleType type) {
  using Bubble = TextBubbleInterface;
  // The top positions fold into the bottom corners: TopRight gives BottomRight, TopLeft gives
  // BottomLeft.
  const bool right = position == BubblePosition::BottomRight || position == BubblePosition::TopRight;
  const Bubble::ScreenPlacement placement =
      right ? Bubble::ScreenPlacement::BottomRight : Bubble::ScreenPlacement::BottomLeft;
  const Bubble::TextBubbleType bubbleType =
      type == BubbleType::RESOURCE ? Bubble::TextBubbleType::RESOURCE : Bubble::TextBubbleType::NORMAL;
  std::shared_ptr<const CharacterHandler::Character> character;
  try {
    character = CharacterHandler::GetCharacter(characterKey);
  } catch (const std::exception&) {
    return;  // logged; no speaker, no bubble
  }
  Bubble::DisplayDialog({text}, std::move(character), placement, {}, std::move(picture), bubbleType);
}

ShelfServices& ShelfServices::Current() { return *Slot(); }

// The previous services are destroyed here, so a reference taken from Current must not be kept
// across this call.
void ShelfServices::Install(std::unique_ptr<ShelfServices> services) {
  Slot() = services ? std::move(services) : std::make_unique<NoShelfServices>();
}

}  // namespace TambleEngine::GraphicalInterface
