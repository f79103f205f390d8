// In-memory form of the settings store; persistence is added with the
// engine's preference storage.
#include "foundation/PlayerPrefs.h"

#include <map>
#include <vector>

namespace TambleEngine {
namespace {

struct Store {
  std::vector<std::string> order;
  std::map<std::string, std::string> values;
  bool update = false;
  bool isNew = false;
};

Store& State() {
  static Store store;
  return store;
}

}  // namespace

void PlayerPrefs::Initialize() { State().isNew = true; }
bool PlayerPrefs::Exists() { return false; }
void PlayerPrefs::LoadLocalPlayerPrefs() {}
void PlayerPrefs::SaveLocalPlayerPrefs() {}
void PlayerPrefs::Update() { State().update = false; }

void PlayerPrefs::SetLocalValue(const std::string& key, int value) { SetLocalValue(key, std::to_string(value)); }
void PlayerPrefs::SetLocalValue(const std::string& key, const std::string& value) {
  Store& s = State();
  if (!s.values.contains(key)) s.order.push_back(key);
  s.values[key] = value;
  s.update = true;
}
int PlayerPrefs::GetLocalValue(const std::string& key, int defaultValue) {
  const Store& s = State();
  const auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : std::stoi(it->second);
}
bool PlayerPrefs::GetLocalValue(const std::string& key, bool defaultValue) {
  return GetLocalValue(key, defaultValue ? 1 : 0) != 0;
}
std::string PlayerPrefs::GetLocalValue(const std::string& key, const std::string& defaultValue) {
  const Store& s = State();
  const auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}
bool PlayerPrefs::HasKey(const std::string& key) { return State().values.contains(key); }
void PlayerPrefs::DeleteLocalValues() {
  Store& s = State();
  s.values.clear();
  s.order.clear();
  s.isNew = true;
}
bool PlayerPrefs::IsNew() { return State().isNew; }
void PlayerPrefs::SetIsNew(bool isNew) { State().isNew = isNew; }

}  // namespace TambleEngine
