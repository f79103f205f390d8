/*
 * Computes MD5 digests as hex text and keeps a table from file path to digest, held as one JSON
 * object in process-wide state and mirrored to disk. Lookups and changes reach that state through
 * Loaded, which reads the file on first use. A change edits the object in memory and then rewrites
 * the whole file. FindKey and SanityCheck also prune entries whose files have vanished. There is
 * no locking, so callers must keep calls from overlapping across threads.
 */
#include "foundation/MD5.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"

namespace TambleEngine::Utility {
namespace {

struct TableState {
  bool loaded = false;
  std::string md5FilePath;
  Json md5Json = Json::object();
};

TableState& State() {
  static TableState state;
  return state;
}

TableState& Loaded() {
  TableState& state = State();
  if (!state.loaded) FUtility::MD5::Load();
  return state;
}

void Write(const TableState& state) { FUtility::WriteText(state.md5FilePath, state.md5Json.dump(2)); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator form of std::equal also compares lengths, so a mere prefix does not match.
  // The unsigned char parameters keep bytes above 127 valid for std::tolower.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

std::string FUtility::MD5::GenerateMD5Value(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("TambleEngine.Utility.FUtility.MD5.GenerateMD5Value: Digest failed.");
  }
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: the byte 0x3A becomes '3' and then 'A'.
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 0x0F];
  }
  return text;
}

std::string FUtility::MD5::FilePath() { return (Platform::Engine::Application::PersistentDataPath() / "md5.txt").string(); }

void FUtility::MD5::Load() {
  TableState& state = State();
  // Set before any reading, so a missing or broken file still counts as loaded and Loaded does not
  // retry it on each call.
  state.loaded = true;
  state.md5FilePath = FilePath();
  state.md5Json = Json::object();
  const std::string text = ReadText(state.md5FilePath, false);
  if (!text.empty() && text != invalidText) {
    // With exceptions off, malformed text yields a discarded value, which is no object and so
    // falls through to the warning. Accepting string values only lets TryGetValue read them
    // without a type check.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_object() && std::all_of(parsed.begin(), parsed.end(), [](const Json& v) { return v.is_string(); })) {
      state.md5Json = std::move(parsed);
      return;
    }
    Debug::LogWarning("TambleEngine.Utility.FUtility.MD5.Load: " + state.md5FilePath +
                      " is broken and is replaced by an empty table.");
    std::error_code ignored;
    std::filesystem::remove(state.md5FilePath, ignored);
  }
  Write(state);
}

void FUtility::MD5::Update(const std::string& path, const std::string& md5) {
  TableState& state = Loaded();
  state.md5Json[path] = md5;
  Write(state);
}

void FUtility::MD5::Remove(const std::string& path) {
  TableState& state = Loaded();
  if (state.md5Json.erase(path) > 0) Write(state);
}

bool FUtility::MD5::TryGetValue(const std::string& path, std::string& md5) {
  const TableState& state = Loaded();
  for (const auto& [key, value] : state.md5Json.items()) {
    if (EqualsIgnoringCase(key, path)) {
      md5 = value.get<std::string>();
      return true;
    }
  }
  md5.clear();
  return false;
}

std::optional<std::string> FUtility::MD5::FindKey(const std::string& md5) {
  TableState& state = Loaded();
  std::optional<std::string> found;
  std::vector<std::string> gone;
  for (const auto& [key, value] : state.md5Json.items()) {
    if (value != md5) continue;
    if (FileExists(key)) {
      found = key;
    } else {
      gone.push_back(key);
    }
  }
  // Erased after the loop, since erasing during it would invalidate its iterators; gone holds
  // copies of the keys.
  for (const std::string& key : gone) state.md5Json.erase(key);
  if (!gone.empty()) Write(state);
  return found;
}

void FUtility::MD5::SanityCheck() {
  TableState& state = Loaded();
  std::vector<std::string> gone;
  for (const auto& [key, value] : state.md5Json.items()) {
    if (!FileExists(key)) gone.push_back(key);
  }
  for (const std::string& key : gone) state.md5Json.erase(key);
  if (!gone.empty()) Write(state);
}

Json FUtility::MD5::Table() { return Loaded().md5Json; }

}  // namespace TambleEngine::Utility
