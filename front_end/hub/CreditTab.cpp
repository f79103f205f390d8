/*
 * Fills the credits shelf from a JSON file and offers to open the link of a pressed entry. Each
 * time the page is entered, UpdateShelf sets the press handler and has Entries read the file
 * again, so nothing is cached. ClickContent then asks for confirmation before the link is opened.
 */
#include "front_end/hub/CreditTab.h"

#include <nlohmann/json.hpp>

#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "platform/engine/Application.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/utility/UtilityURL.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

std::vector<std::shared_ptr<Shelf::CreditContent>> CreditTab::Entries() {
  const std::string path = (Platform::Engine::Application::StreamingAssetsPath() / creditsFile).string();
  // With exceptions turned off, malformed or empty text gives a discarded value, which the
  // is_object test below rejects.
  const nlohmann::json document =
      nlohmann::json::parse(::TambleEngine::Utility::FUtility::ReadText(path), nullptr, false);
  std::vector<std::shared_ptr<Shelf::CreditContent>> entries;
  // Both lists are required: if one is missing, no entries are shown at all. The contains tests
  // come first because operator[] on a const object must not be given a missing key.
  if (!document.is_object() || !document.contains("sounds") || !document["sounds"].is_array() ||
      !document.contains("licences") || !document["licences"].is_array()) {
    Debug::LogError(std::string(fullClassName) + ": Couldn't read " + creditsFile + ".");
    return entries;
  }
  for (const auto& sound : document["sounds"]) {
    if (!sound.is_object()) continue;
    // A missing name or link becomes an empty string; an entry without a link is still listed, but
    // pressing it does nothing.
    entries.push_back(
        std::make_shared<Shelf::CreditContent>(sound.value("name", std::string()), sound.value("link", std::string())));
  }
  for (const auto& licence : document["licences"]) {
    // The licence text goes into the link field, so pressing the entry offers to open it.
    if (licence.is_string()) entries.push_back(std::make_shared<Shelf::CreditContent>("", licence.get<std::string>()));
  }
  return entries;
}

void CreditTab::OnInitPage() {
  UIObject::OnInitPage();
  if (closeButton) closeButton->SetOnClick([this] { Back(); });
}

void CreditTab::OnEnter() {
  UIObject::OnEnter();
  UpdateShelf();
}

void CreditTab::UpdateShelf() {
  if (!creditShelf) return;
  creditShelf->SetPointerUp([](const std::shared_ptr<Shelf::BaseContent>& item) { ClickContent(item); });
  creditShelf->SetBaseContents(Entries(), "");
}

void CreditTab::ClickContent(const std::shared_ptr<Shelf::BaseContent>& item) {
  const auto credit = std::dynamic_pointer_cast<Shelf::CreditContent>(item);
  // An entry without a page offers nothing to open.
  if (!credit || credit->urlLink.empty()) return;
  // The link is copied into the callback, which may run after the shelf has replaced its entries.
  ConfirmDialogService::Current().Show(
      DialogTemplates::basicConfirmScreen, openQuestion,
      [link = credit->urlLink] { Utility::URL::TryOpenURL(link, true, 1.0f); }, [] {});
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
