// The entry scene's section: it starts no pages; it only asks the
// social-link service whether a shared-level link opened the app and moves
// on to the main menu, where it sends "game_loaded" once the main-menu
// section is ready.
#pragma once

#include "shell/scenes/Section.h"

namespace TambleEngine::GraphicalInterface::Entry {

class EntrySection final : public Section {
public:
  static constexpr const char* shortName = "EntrySection";

  // The first entry section of the loaded scenes, or none with a logged error.
  static EntrySection* Instance();

  void OnSectionLoaded() override;

protected:
  void UnInitialize() override;
};

}  // namespace TambleEngine::GraphicalInterface::Entry
