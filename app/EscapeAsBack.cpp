#include "app/EscapeAsBack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "app/TapTarget.h"
#include "platform/engine/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/TextField.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleApp::EscapeAsBack {

namespace {

namespace GI = TambleEngine::GraphicalInterface;

// The names the game's dialogs, pages and play page give these buttons, in
// the order Esc prefers them: a dialog over a page, a page's Back over the pause.
constexpr std::array<std::array<std::string_view, 3>, 3> kNames{{
    {"cancelbutton", "cancel", ""},
    {"backbutton", "back", ""},
    {"button_pausemenu", "", ""},
}};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// Whether the object lies within the current page, whose own Back comes before an outer one's.
bool OnCurrentPage(const Platform::Engine::SceneObject& object) {
  const GI::UIObject* current = GI::UIObject::CurrentUIObject();
  for (const auto* at = &object; current && at; at = at->Parent()) {
    if (at == &current->GetSceneObject()) return true;
  }
  return false;
}

GI::ButtonInterface* Target() {
  const auto buttons = Platform::Engine::World::FindComponents<GI::ButtonInterface>();
  for (const auto& names : kNames) {
    GI::ButtonInterface* found = nullptr;
    for (GI::ButtonInterface* button : buttons) {
      const std::string name = Lower(button->GetSceneObject().Name());
      if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) continue;
      if (!TapTarget::Find(button->GetSceneObject(), button->Interactable()).at) continue;
      if (OnCurrentPage(button->GetSceneObject())) return button;
      if (!found) found = button;
    }
    if (found) return found;
  }
  return nullptr;
}

void AfterFrame() {
  if (!Platform::UI::Input::GetKeyDown(Platform::UI::Key::Escape)) return;
  for (const auto* field : Platform::Engine::World::FindComponents<Platform::UI::TextField>()) {
    if (field->IsFocused()) return;
  }
  if (GI::ButtonInterface* button = Target()) button->OnPointerUpEvent(false);
}

}  // namespace TambleApp::EscapeAsBack
