/*
 * Writes a finish record's level name, creator name and avatar into whichever widgets are present.
 * Only the level name is URL-unescaped; the creator's name just goes through SafeText, and both
 * are cut before they are shown. The avatar stays hidden until its fetch succeeds.
 */
#include "play_screen/FinishLevelCreatorDisplay.h"

#include <optional>

#include "foundation/SafeText.h"

namespace TambleEngine::GraphicalInterface {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A label that draws the text exactly as given: tags in a player's name stay text.
void SetPlainText(Platform::UI::Label& label, std::string text) {
  label.SetRichText(false);
  label.SetText(std::move(text));
}

}  // namespace

std::string FinishLevelCreatorDisplay::DecodeLevelName(std::string_view name) {
  std::string decoded;
  decoded.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Needs two characters after the sign, so "50%" is copied as it is. "%41" becomes 4 * 16 + 1 =
    // 65, the letter A, and the index skips both digits.
    if (name[i] == '%' && i + 2 < name.size()) {
      const std::optional<int> high = HexDigit(name[i + 1]);
      const std::optional<int> low = HexDigit(name[i + 2]);
      if (high && low) {
        decoded.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(name[i]);
  }
  // Escapes of bytes that are no UTF-8 text would only show as replacement marks.
  if (Utility::SafeText(decoded) != decoded) return Utility::SafeText(name);
  return decoded;
}

std::string FinishLevelCreatorDisplay::CutName(std::string_view name) {
  std::size_t characters = 0;
  std::size_t end = 0;
  while (end < name.size()) {
    // Tested only while bytes remain, so a name of exactly 64 characters comes back whole.
    if (characters == maxNameLength) return std::string(name.substr(0, end));
    ++end;
    // Continuation bytes belong to the character before them.
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  return std::string(name);
}

void FinishLevelCreatorDisplay::HandleLevelInfo(const FinishLevelManager::FinishData& record) {
  if (Platform::UI::Label* level = levelNameText.Get()) {
    // Unescaping comes first: cut earlier, "%C3%A9" would count as six characters instead of one
    // and could be split.
    SetPlainText(*level, CutName(DecodeLevelName(record.levelName)));
  }
  if (Platform::UI::Label* creator = creatorNameText.Get()) {
    // Hides the whole label so that "by " never stands alone, and turns it back on for a later
    // record with a name.
    creator->GetSceneObject().SetActive(!record.creatorName.empty());
    if (!record.creatorName.empty()) {
      SetPlainText(*creator, "by " + CutName(Utility::SafeText(record.creatorName)));
    }
  }
  Platform::UI::Image* thumbnail = creatorThumbnail.Get();
  if (!thumbnail) return;
  // Switched off before the fetch, so an earlier avatar does not show beside this level while the
  // new one is on its way.
  thumbnail->GetSceneObject().SetActive(false);
  if (!record.metaData) return;
  const Platform::Engine::Handle<Platform::UI::Image> target = thumbnail;
  record.metaData->FetchAvatarSprite([target](std::shared_ptr<const Platform::UI::Sprite> sprite, bool success) {
    Platform::UI::Image* image = target.Get();
    if (!image) return;
    const bool show = success && sprite != nullptr;
    if (show) image->SetSprite(std::move(sprite));
    image->GetSceneObject().SetActive(show);
  });
}

}  // namespace TambleEngine::GraphicalInterface
