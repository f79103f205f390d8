/*
 * Maps asset names to files in two sets per kind: names registered by code and files found by
 * walking the streaming-assets folder. A lookup first checks the form of the name, then scans the
 * folder if its root is new or a rescan was asked for, and then searches the registered names
 * before the shipped ones. Keys are lower case throughout. The maps live in one static object
 * without locking.
 */
#include "engine_objects/Native/AssetCatalogue.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"

namespace TambleEngine::DataType::Native {
namespace {

constexpr std::size_t kMaxNameLength = 256;
// Has to match the number of Kind values, since a kind's number is the index into both arrays
// below.
constexpr std::size_t kKindCount = 5;

std::string Key(std::string_view name) {
  std::string key(name);
  // The character goes in as unsigned because tolower is undefined for negative values, which
  // bytes above 0x7F can be.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// Which shipped files a kind is made of; kinds without extensions are code-made.
std::optional<Native::AssetCatalogue::Kind> KindOfExtension(std::string extension) {
  extension = Key(extension);
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return AssetCatalogue::Kind::Texture;
  if (extension == ".wav") return AssetCatalogue::Kind::AudioClip;
  return std::nullopt;
}

struct Catalogue {
  using Names = std::map<std::string, std::filesystem::path, std::less<>>;
  std::array<Names, kKindCount> registered;  // by code, kept across rescans
  std::array<Names, kKindCount> shipped;     // found in the streaming-assets folder
  std::optional<std::filesystem::path> scannedRoot;

  void ScanIfNeeded() {
    const std::filesystem::path root = Platform::Engine::Application::StreamingAssetsPath();
    // An empty scannedRoot equals no path, so the first call and the first one after Rescan get
    // past this.
    if (scannedRoot == root) return;
    for (auto& names : shipped) names.clear();
    // Set before the walk, so a folder that can not be read is not walked again on each lookup.
    scannedRoot = root;
    std::error_code error;
    // The error_code forms end the loop on a missing or unreadable folder instead of throwing;
    // what was found until then stays.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      const auto kind = KindOfExtension(it->path().extension().string());
      if (!kind) continue;
      std::filesystem::path relative = it->path().lexically_relative(root);
      relative.replace_extension();
      const std::string name = relative.generic_string();
      // The key has no extension, so a.png and a.jpg in one folder share an entry, and the one
      // visited later is kept.
      if (AssetCatalogue::IsWellFormed(name)) shipped[static_cast<std::size_t>(*kind)][Key(name)] = it->path();
    }
  }

  const std::filesystem::path* Find(AssetCatalogue::Kind kind, std::string_view name) {
    ScanIfNeeded();
    const std::string key = Key(name);
    const auto index = static_cast<std::size_t>(kind);
    // A registered name hides a shipped file of the same name. The returned pointer leads into the
    // map and lasts only until that entry is removed.
    if (auto it = registered[index].find(key); it != registered[index].end()) return &it->second;
    if (auto it = shipped[index].find(key); it != shipped[index].end()) return &it->second;
    return nullptr;
  }
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

const char* WhyMalformed(std::string_view name) {
  if (name.empty()) return "empty";
  if (name.size() > kMaxNameLength) return "too long";
  if (name.front() == '/') return "absolute";
  std::size_t start = 0;
  // Runs with start equal to the size as well, so that a trailing slash is caught: for "a/" the
  // second round has start 2 and finds an empty segment. For "a/b" start becomes 4 and the loop
  // ends.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    if (segment.empty()) return "empty segment";
    if (segment == "." || segment == "..") return "relative segment";
    for (const char c : segment) {
      if (c == '\\') return "backslash";
      if (c == ':') return "drive or stream name";
      // Without the cast, bytes of non-ASCII characters could be negative and count as control
      // characters.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "control character";
    }
    start = end + 1;
  }
  return nullptr;
}

// Returns false so that Contains can log and answer in one statement.
bool Refuse(std::string_view caller, std::string_view name, std::string_view why) {
  Debug::LogWarning(std::string(caller) + ": Refused asset path (" + std::string(name) + "): " + std::string(why) + ".");
  return false;
}

}  // namespace

bool AssetCatalogue::IsWellFormed(std::string_view name) { return WhyMalformed(name) == nullptr; }

std::string AssetCatalogue::NameKey(std::string_view name) { return Key(name); }

std::optional<std::filesystem::path> AssetCatalogue::FindFile(Kind kind, std::string_view name,
                                                              std::string_view caller) {
  if (const char* why = WhyMalformed(name)) {
    Refuse(caller, name, why);
    return std::nullopt;
  }
  const std::filesystem::path* file = TheCatalogue().Find(kind, name);
  // Names made by code are registered with an empty path by default: Contains accepts them, but
  // there is no file to return here.
  if (!file || file->empty()) {
    Refuse(caller, name, "not a shipped asset");
    return std::nullopt;
  }
  return *file;
}

bool AssetCatalogue::Contains(Kind kind, std::string_view name, std::string_view caller) {
  if (const char* why = WhyMalformed(name)) return Refuse(caller, name, why);
  if (!TheCatalogue().Find(kind, name)) return Refuse(caller, name, "not a shipped asset");
  return true;
}

void AssetCatalogue::Register(Kind kind, std::string_view name, std::filesystem::path file) {
  if (const char* why = WhyMalformed(name)) {
    throw std::invalid_argument("TambleEngine.DataType.Native.AssetCatalogue.Register: " + std::string(why) +
                                " name (" + std::string(name) + ").");
  }
  // Registering a name again replaces its file.
  TheCatalogue().registered[static_cast<std::size_t>(kind)][Key(name)] = std::move(file);
}

void AssetCatalogue::Unregister(Kind kind, std::string_view name) {
  // Only registered names are removed; a shipped file hidden by the name is found again
  // afterwards.
  auto& names = TheCatalogue().registered[static_cast<std::size_t>(kind)];
  if (auto it = names.find(Key(name)); it != names.end()) names.erase(it);
}

// The shipped lists stay filled until the next lookup, which sees no scanned root, clears them and
// walks the folder again.
void AssetCatalogue::Rescan() { TheCatalogue().scannedRoot.reset(); }

}  // namespace TambleEngine::DataType::Native
