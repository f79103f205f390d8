/*
 * Turns the JSON files under one root folder into shared item objects. Load answers from the
 * objects already made, else looks the path up in the index of the folder and hands the file to
 * Read, which picks a maker by the file's "class" value. The makers fill the fields and fetch
 * their pictures through Picture, which keeps textures by name. All of this lives in one
 * StoreState, so replacing that state forgets index, objects and textures together.
 */
#include "progression/Items/ItemAssetStore.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"
#include "platform/render/Image.h"
#include "progression/Items/InventoryItemClasses.h"

namespace TambleEngine::Items {
namespace {

namespace fs = std::filesystem;
using Texture = InventoryItem::Texture;

struct StoreState {
  std::optional<fs::path> root;
  // Stays true once Index has run, even if it found nothing; files added later are seen only after
  // Reset or SetRoot.
  bool indexed = false;
  std::map<std::string, fs::path> dataFiles;  // asset path → its data file
  std::map<std::string, fs::path> pictures;   // picture name → its file
  std::map<std::string, std::shared_ptr<BaseCatalogItem>> assets;
  std::map<std::string, Texture> textures;
};

StoreState& State() {
  static StoreState state;
  return state;
}

// Worked out on each call, so a root set before the first Index takes effect.
fs::path Root() {
  StoreState& s = State();
  return s.root ? *s.root : Platform::Engine::Application::StreamingAssetsPath() / "items";
}

// The generic form uses forward slashes on every platform, so keys match the paths written in the
// data.
std::string Relative(const fs::path& file, const fs::path& root) {
  return file.lexically_relative(root).generic_string();
}

// Must run before dataFiles or pictures is consulted. Without a root folder both maps stay empty,
// and lookups simply find nothing.
void Index() {
  StoreState& s = State();
  if (s.indexed) return;
  s.indexed = true;
  const fs::path root = Root();
  std::error_code error;
  if (!fs::is_directory(root, error)) return;
  // The error_code overloads keep a folder problem from throwing: the scan ends there and the
  // entries gathered so far remain.
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path& file = it->path();
    if (file.extension() == ".json") {
      std::string path = Relative(file, root);
      // Drops the five characters of ".json": "skins/red.json" is indexed as "skins/red".
      path.resize(path.size() - 5);
      s.dataFiles.emplace(std::move(path), file);
    } else if (file.extension() == ".png") {
      // Pictures keep their extension and are relative to the root, not to the data file that
      // names them: "skins/red.png".
      s.pictures.emplace(Relative(file, root), file);
    }
  }
}

// A field that is absent, not text or empty means no picture and is silent; a name that is not
// indexed or cannot be decoded is logged. Both give null, and the item is still made.
Texture Picture(const Json& data, const char* field) {
  const auto found = data.find(field);
  if (found == data.end() || !found->is_string() || found->get<std::string>().empty()) return nullptr;
  const std::string name = found->get<std::string>();
  StoreState& s = State();
  if (const auto cached = s.textures.find(name); cached != s.textures.end()) return cached->second;
  const auto file = s.pictures.find(name);
  std::optional<Platform::Render::Image> image;
  if (file != s.pictures.end()) image = Platform::Render::ImageCodec::LoadPng(file->second);
  if (!image) {
    Debug::LogError("TambleEngine.Items.ItemAssetStore: Missing picture " + name + ".");
    // The failure is not remembered, so the next request for this name tries and logs again.
    return nullptr;
  }
  auto texture = std::make_shared<Platform::Render::Texture2D>(image->width, image->height);
  texture->SetPixels32(image->pixels);
  // Items that name the same picture share one texture, so changing its pixels changes it for all
  // of them.
  s.textures.emplace(name, texture);
  return texture;
}

// Absent and null both give the fallback. A value of an incompatible type, such as text for a
// number, throws; Read turns that into its own error, so the whole asset fails.
template <class T>
T Field(const Json& data, const char* field, T fallback) {
  const auto found = data.find(field);
  if (found == data.end() || found->is_null()) return fallback;
  return found->get<T>();
}

// The part common to every maker. The amounts are not read from the data file and keep their class
// defaults here.
void ReadInventoryFields(const Json& data, InventoryItem& item) {
  item.itemName = Field<std::string>(data, "itemName", item.itemName);
  item.itemDescription = Field<std::string>(data, "itemDescription", "");
  // Clamped before the cast so the enum always holds a named tier: 9 becomes TIER_5 and -1 becomes
  // TIER_0.
  item.itemTier = static_cast<InventoryItem::ItemTier>(std::clamp(Field<int>(data, "itemTier", 0), 0, 5));
  item.displayReward = Field<bool>(data, "displayReward", true);
  item.sortingIndex = Field<std::int32_t>(data, "sortingIndex", 0);
  item.displayTexture = Picture(data, "displayTexture");
  item.smallDisplayTexture = Picture(data, "smallDisplayTexture");
}

template <class T>
std::shared_ptr<BaseCatalogItem> Plain(const Json& data) {
  auto item = std::make_shared<T>();
  ReadInventoryFields(data, *item);
  return item;
}

// T needs a public `visual` texture; classes without one go through Plain.
template <class T>
std::shared_ptr<BaseCatalogItem> WithVisual(const Json& data) {
  auto item = std::make_shared<T>();
  ReadInventoryFields(data, *item);
  item->visual = Picture(data, "visual");
  return item;
}

template <class T>
std::shared_ptr<BaseCatalogItem> Skin(const Json& data) {
  auto item = std::make_shared<T>();
  ReadInventoryFields(data, *item);
  for (const std::string& name : Field<std::vector<std::string>>(data, "sprites", {})) {
    // Wraps the bare name in an object so that Picture can be reused, with its cache and its
    // logging. One entry is added per name even when the picture is missing, so positions still
    // follow the authored list.
    const Json one = {{"sprite", name}};
    item->sprites.push_back(Platform::UI::Sprite::Create(name, Picture(one, "sprite")));
  }
  return item;
}

std::shared_ptr<BaseCatalogItem> Avatar(const Json& data) {
  auto item = std::make_shared<AvatarItem>();
  ReadInventoryFields(data, *item);
  // Goes through the setter because the avatar's picture is private and tied to the sprite made
  // from it.
  item->SetTexture(Picture(data, "visual"));
  return item;
}

std::shared_ptr<BaseCatalogItem> StandardAsset(const Json& data) {
  auto item = std::make_shared<StandardAssetItem>();
  ReadInventoryFields(data, *item);
  item->assetNameArray = Field<std::vector<std::string>>(data, "assetNameArray", {});
  return item;
}

std::shared_ptr<BaseCatalogItem> MetaProgress(const Json& data) {
  auto item = std::make_shared<MetaProgressBaseItem>();
  ReadInventoryFields(data, *item);
  item->progress = Field<std::vector<std::int32_t>>(data, "progress", {});
  return item;
}

std::shared_ptr<BaseCatalogItem> Theme(const Json& data) {
  auto item = std::make_shared<PlatformerTheme>();
  ReadInventoryFields(data, *item);
  // Clamped like the tier: 7 becomes DAY and -2 becomes NONE.
  item->themeType = static_cast<ThemeItem::ThemeType>(std::clamp(Field<int>(data, "themeType", 0), 0, 4));
  return item;
}

using Maker = std::function<std::shared_ptr<BaseCatalogItem>(const Json&)>;

// Keys are the exact "class" texts of the data files. A new concrete item class needs an entry
// here, or its files fail as an unknown class.
const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> makers = {
      {"StandardAssetItem", StandardAsset},
      {"AvatarItem", Avatar},
      {"AvatarBorderItem", WithVisual<AvatarBorderItem>},
      {"BundleItem", Plain<BundleItem>},
      {"CurrencyAchievementDailyItem", Plain<CurrencyAchievementDailyItem>},
      {"CurrencyAchievementPermanentItem", Plain<CurrencyAchievementPermanentItem>},
      {"CurrencyRegularFreeItem", WithVisual<CurrencyRegularFreeItem>},
      {"CurrencyRegularPremiumItem", WithVisual<CurrencyRegularPremiumItem>},
      {"CurrencySpecialItem", WithVisual<CurrencySpecialItem>},
      {"MetaProgressBaseItem", MetaProgress},
      {"SkinRacingChassisItem", Plain<SkinRacingChassisItem>},
      {"SkinPlatformFaceItem", Skin<SkinPlatformFaceItem>},
      {"SkinPlatformHeadItem", Skin<SkinPlatformHeadItem>},
      {"SkinPlatformTorsoItem", Skin<SkinPlatformTorsoItem>},
      {"SkinPlatformTrailItem", Skin<SkinPlatformTrailItem>},
      {"PlatformerTheme", Theme},
  };
  return makers;
}

// Every parsing or field error leaves as one std::runtime_error that names the asset path, so the
// caller can tell which file is at fault.
std::shared_ptr<BaseCatalogItem> Read(const std::string& path, const fs::path& file) {
  const std::string where = "TambleEngine.Items.ItemAssetStore: The item asset " + path;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields empty text, which the parser rejects below, so opening
  // needs no check of its own.
  text << in.rdbuf();
  Json data;
  try {
    data = Json::parse(text.str());
    if (!data.is_object()) throw std::runtime_error("not a JSON object");
    const auto maker = Makers().find(Field<std::string>(data, "class", ""));
    if (maker == Makers().end()) throw std::runtime_error("unknown class");
    return maker->second(data);
  } catch (const std::exception& e) {
    throw std::runtime_error(where + " cannot be read: " + e.what());
  }
}

}  // namespace

// The objects are searched before the index, so a registered one wins over a data file of the same
// path. Neither a null answer nor a thrown error is stored; a later call tries again.
std::shared_ptr<BaseCatalogItem> ItemAssetStore::Load(const std::string& path) {
  StoreState& s = State();
  if (const auto found = s.assets.find(path); found != s.assets.end()) return found->second;
  Index();
  const auto file = s.dataFiles.find(path);
  if (file == s.dataFiles.end()) return nullptr;
  auto asset = Read(path, file->second);
  s.assets.emplace(path, asset);
  return asset;
}

std::vector<std::string> ItemAssetStore::Paths() {
  Index();
  std::vector<std::string> paths;
  for (const auto& [path, file] : State().dataFiles) paths.push_back(path);
  for (const auto& [path, asset] : State().assets) {
    // A loaded asset is in both maps; only registered paths without a data file are added, so no
    // path appears twice.
    if (!State().dataFiles.contains(path)) paths.push_back(path);
  }
  // Needed because the registered paths were appended after the already ordered file paths.
  std::sort(paths.begin(), paths.end());
  return paths;
}

void ItemAssetStore::SetRoot(const fs::path& root) {
  // Has to come first: Reset replaces the whole state, the root included, and would wipe a root
  // set before it.
  Reset();
  State().root = root;
}

// Replaces an object already stored under the path; whoever holds the earlier one keeps it.
void ItemAssetStore::Register(const std::string& path, std::shared_ptr<BaseCatalogItem> asset) {
  State().assets[path] = std::move(asset);
}

void ItemAssetStore::Reset() { State() = StoreState{}; }

}  // namespace TambleEngine::Items
