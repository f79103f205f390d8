/*
 * Gathers the direction key and the page's entries into one property object and sends it as a
 * single custom event; the visit keeps each value's own type.
 */
#include "front_end/hub/MenuChangeEvent.h"

#include "online/Analytics.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

void MenuChangeEvent::Send(const char* directionKey, const std::string& pageName, const Entries& entries) {
  Analytics::Properties properties = Analytics::Properties::object();
  properties[directionKey] = pageName;
  for (const auto& [key, value] : entries) {
    std::visit([&properties, &key](const auto& v) { properties[key] = v; }, value);
  }
  Analytics::CustomEvent(eventName, properties);
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
