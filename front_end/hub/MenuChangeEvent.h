// The front end's one sender of the navigation event "menu_change": "changed_to"
// with the page entered (or "changed_from" with the page left) and the
// further keys a page reports, each a text, a 32-bit integer or a boolean.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace TambleEngine::GraphicalInterface::MainMenu {

class MenuChangeEvent {
public:
  static constexpr const char* eventName = "menu_change";
  static constexpr const char* changedTo = "changed_to";
  static constexpr const char* changedFrom = "changed_from";

  using Value = std::variant<std::string, std::int32_t, bool>;
  using Entries = std::vector<std::pair<std::string, Value>>;

  // `directionKey` is changedTo or changedFrom; the entries follow in order.
  static void Send(const char* directionKey, const std::string& pageName, const Entries& entries = {});
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
