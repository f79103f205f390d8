/*
 * Holds Lua module texts in a map by name and keeps one default library for the process. Add
 * checks the name before storing, and FromFolder goes through Add, so Find needs no check: an
 * invalid name is simply absent. Default and SetDefault share one pointer under a mutex, and
 * holders of the old library keep it alive after a replacement.
 */
#include "platform/lua/ModuleLibrary.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/engine/Application.h"

namespace Platform::Lua {
namespace {

constexpr std::size_t kMaxNameLength = 64;

// Plain ASCII ranges, so the locale has no say in which names are valid.
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

struct DefaultLibrary {
  std::mutex lock;
  std::shared_ptr<const ModuleLibrary> library;
};

DefaultLibrary& DefaultState() {
  static DefaultLibrary state;
  return state;
}

}  // namespace

bool ModuleLibrary::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || !IsNameStart(name.front())) return false;
  for (char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

bool ModuleLibrary::Add(std::string_view name, std::string source) {
  if (!IsValidName(name)) return false;
  modules.insert_or_assign(std::string(name), std::move(source));
  return true;
}

const std::string* ModuleLibrary::Find(std::string_view name) const {
  const auto found = modules.find(name);
  return found == modules.end() ? nullptr : &found->second;
}

ModuleLibrary ModuleLibrary::FromFolder(const std::filesystem::path& folder) {
  ModuleLibrary library;
  std::error_code error;
  // A folder that cannot be opened sets error and gives an empty library.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != ".lua") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that did not open is left out. "a.b.lua" has the stem "a.b", which Add refuses.
    if (file) library.Add(entry.path().stem().string(), text.str());
  }
  return library;
}

std::shared_ptr<const ModuleLibrary> ModuleLibrary::Default() {
  DefaultLibrary& state = DefaultState();
  std::lock_guard guard(state.lock);
  if (!state.library) {
    state.library = std::make_shared<const ModuleLibrary>(
        FromFolder(Platform::Engine::Application::StreamingAssetsPath() / "lua"));
  }
  return state.library;
}

void ModuleLibrary::SetDefault(std::shared_ptr<const ModuleLibrary> library) {
  DefaultLibrary& state = DefaultState();
  std::lock_guard guard(state.lock);
  // After a null library, the next Default reads the folder again.
  state.library = std::move(library);
}

}  // namespace Platform::Lua
