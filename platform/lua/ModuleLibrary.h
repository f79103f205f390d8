// The Lua modules a script may require: texts shipped with the game, found
// by a validated name in memory. require never turns a name into a path,
// so a script can load nothing but these modules.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Lua {

class ModuleLibrary {
public:
  // Names are identifiers: a letter or '_', then letters, digits or '_',
  // at most 64 characters. Anything else ("../x", "a/b", "") is refused.
  static bool IsValidName(std::string_view name);

  // False (and nothing added) when the name is not valid.
  bool Add(std::string_view name, std::string source);
  const std::string* Find(std::string_view name) const;
  std::size_t Count() const { return modules.size(); }

  // Every regular file "<name>.lua" directly in the folder whose name is valid.
  static ModuleLibrary FromFolder(const std::filesystem::path& folder);

  // The library new interpreters get unless they are given one: the modules
  // shipped under the assets folder "lua/", read once on first use. Set it
  // on the main thread before any script runs.
  static std::shared_ptr<const ModuleLibrary> Default();
  static void SetDefault(std::shared_ptr<const ModuleLibrary> library);

private:
  std::map<std::string, std::string, std::less<>> modules;
};

}  // namespace Platform::Lua
