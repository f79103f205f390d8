/*
 * Holds a project's metadata record and turns it into a JSON text with a companion byte block, and
 * back. Save and the parsing constructor wrap Serialize and Deserialize, which pass a shared
 * BinaryCollection to the thumbnail, date and camera parts. Each of the two thumbnails has a
 * stored entry with its last encoded form, filled on reading and writing, so an unchanged picture
 * is not encoded again. Saving is not a pure read: it stamps the last edited date and can create
 * the camera data.
 */
#include "editing/ProjectMetaData.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "foundation/MD5.h"
#include "shell/pages/UIManager.h"

namespace TambleEngine {
namespace {

using JUtility = Utility::JUtility;
using NativeTexture = DataType::Native::Texture2D;
constexpr SerializeAttribute::Flag editFlag = SerializeAttribute::Flag::Edit;

ProjectMetaData::Clock& InjectedClock() {
  static ProjectMetaData::Clock clock;
  return clock;
}

// Uses the injected clock when one is set and the system clock otherwise, so passing an empty
// clock to SetClock restores real time.
std::chrono::system_clock::time_point Now() {
  if (const auto& clock = InjectedClock()) return clock();
  return std::chrono::system_clock::now();
}

// The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Null when there is no UI manager, so callers have to cope with a missing thumbnail.
ProjectMetaData::Texture DefaultThumbnail() {
  GraphicalInterface::UIManager* manager = GraphicalInterface::UIManager::Instance();
  return manager ? manager->ProjectDefaultThumbnail() : nullptr;
}

// What a thumbnail shows now, with its size and format: equal digests mean
// the pixels did not change.
std::string PixelDigest(const Platform::Render::Texture2D& texture) {
  std::vector<std::uint8_t> bytes;
  // A readable texture gives its raw data directly; any other has its pixels read back as Color32
  // values, which are then treated as plain bytes.
  if (texture.IsReadable()) {
    bytes = texture.GetRawTextureData();
  } else {
    const auto pixels = texture.ReadBackPixels();
    const auto* first = reinterpret_cast<const std::uint8_t*>(pixels.data());
    bytes.assign(first, first + pixels.size() * sizeof(Platform::Render::Color32));
  }
  // The shape goes in front of the pixels because equal bytes can belong to different pictures: a
  // 2x8 and a 4x4 texture in one format hold the same amount of data, but \"2x8:\" and \"4x4:\"
  // keep their digests apart.
  const std::string shape = std::to_string(texture.Width()) + "x" + std::to_string(texture.Height()) + ":" +
                            std::to_string(static_cast<int>(texture.Format())) + ":";
  bytes.insert(bytes.begin(), shape.begin(), shape.end());
  return Utility::FUtility::MD5::GenerateMD5Value(bytes);
}

}  // namespace

const std::vector<std::string> ProjectMetaData::invalidProjectNames = {defaultProjectName, firstProjectName};

// Only the local thumbnail gets a default here. A null published thumbnail is a valid state that
// Serialize fills in while writing.
ProjectMetaData::ProjectMetaData() : localThumbnail(DefaultThumbnail()) {}

ProjectMetaData::ProjectMetaData(std::string_view json, std::span<const std::uint8_t> bytes) {
  // With exceptions switched off, broken JSON comes back as a discarded value, so malformed text
  // and a valid non-object such as [1] end in the same exception.
  Json token = Json::parse(json.begin(), json.end(), nullptr, false);
  if (token.is_discarded() || !token.is_object()) {
    throw std::invalid_argument(std::string(className) + ": The project meta data is not a JSON object.");
  }
  BinaryCollectionArray collection(bytes);
  Deserialize(token, collection, SerializeAttribute::Flag{});
}

// The two outputs belong together, as the JSON refers to data placed in the bytes. The collection
// may be emptied only after Serialize has filled it.
void ProjectMetaData::Save(std::string& json, std::vector<std::uint8_t>& bytes) {
  BinaryCollectionArray collection;
  json = Serialize(collection, SerializeAttribute::Flag{}).dump(2);
  bytes = std::move(collection.List());
}

void ProjectMetaData::SetClock(Clock clock) { InjectedClock() = std::move(clock); }

Json ProjectMetaData::Serialize(BinaryCollection& collection, SerializeAttribute::Flag) {
  Json token = Json::object();
  // The genre is written as a number in a string; Deserialize reads that form as well as a plain
  // integer or the genre's name.
  token["genre"] = std::to_string(static_cast<std::int32_t>(genre));
  token["referenceName"] = referenceName;
  token["name"] = name;
  token["visible"] = visible;
  token["projectType"] = static_cast<std::int32_t>(projectType);
  token["appVersion"] = appVersion;
  token["keyword"] = keyword;
  token["levelDescription"] = levelDescription;
  token["eventID"] = eventID;

  // A missing thumbnail does not stop the save: the key is left out, and loading such a record
  // falls back to the default.
  if (localThumbnail) {
    token["thumbnail"] = WriteThumbnail(localThumbnail, false, storedLocal, collection);
  } else {
    Debug::LogError(std::string(className) + ": The thumbnail wasn't assigned, so couldn't save it.");
  }
  const Texture published = publishedThumbnail ? publishedThumbnail : DefaultThumbnail();
  if (published) {
    token["publishThumbnail"] = WriteThumbnail(published, !publishedThumbnail, storedPublished, collection);
    // The default was fetched for this write alone and is a fresh copy, so it is destroyed here.
    // The record's own published thumbnail must stay alive.
    if (!publishedThumbnail) published->Destroy();
  }

  const std::time_t now = std::chrono::system_clock::to_time_t(Now());
  std::tm local{};
  localtime_r(&now, &local);
  auto stamp = std::make_unique<Date>();
  // The tm structure counts years from 1900 and months from 0, so a year of 124 and a month of 0
  // become 2024 and 1. Seconds are not kept.
  stamp->year = local.tm_year + 1900;
  stamp->month = local.tm_mon + 1;
  stamp->day = local.tm_mday;
  stamp->hour = local.tm_hour;
  stamp->minute = local.tm_min;
  // The record takes the new date before anything reaches the disk, which is why the store's save
  // methods put the old date back when a write fails.
  lastEditedDate = std::move(stamp);
  token["lastEditedDate"] = lastEditedDate->Serialize(collection, editFlag);
  token["editorCameraData"] = EditorCameraData().Serialize(collection, editFlag);
  return token;
}

Json ProjectMetaData::WriteThumbnail(const Texture& texture, bool isDefault, StoredThumbnail& stored,
                                     BinaryCollection& collection) {
  // The default thumbnail is a fresh copy on every read, so it is known by
  // being the default rather than by the texture.
  const bool sameTexture = isDefault ? stored.isDefault : (!stored.isDefault && stored.texture.lock() == texture);
  std::string digest = PixelDigest(*texture);
  // The same texture object is not enough, since its pixels may have been changed in place; the
  // digest catches that. Reusing the stored JPEG also keeps a loaded picture from losing quality
  // through another lossy encoding at each save.
  if (sameTexture && !stored.jpeg.empty() && stored.digest == digest) {
    Json value = stored.value;
    // The rest of the stored value can be reused, but the image bytes must go into the collection
    // of this save, so their entry is written anew.
    value["encodedTextureData"] = JUtility::BinaryToJson(stored.jpeg, collection);
    return value;
  }

  // The copy keeps the format: this graphics layer holds no compressed
  // formats, which would have to become RGBA first.
  auto copy = NativeTexture::Utility::CopyTexture(texture, {}, {}, {}, {}, {}, Platform::Render::FilterMode::Bilinear);
  NativeTexture wrapper(copy, false, DataType::Texture2D::Encode::JPG100, DataType::Texture2D::FilterMode::BILINEAR);
  Json value = wrapper.Serialize(collection);
  // Cleared first, so that when encoding yields no data no older entry remains and the next save
  // tries again.
  stored = {};
  if (wrapper.EncodedTextureData()) {
    stored = {texture, isDefault, std::move(digest), value, *wrapper.EncodedTextureData()};
  }
  // The value and the encoded bytes have been taken by now, so the temporary wrapper and copy can
  // go. The caller's texture is not affected.
  wrapper.Destroy();
  copy->Destroy();
  return value;
}

void ProjectMetaData::Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag) {
  const Json& genreToken = JUtility::Member(token, "genre");
  // A null or empty genre leaves the current one in place. Any other value must be known: \"1\",
  // \"Racing\" and the integer 1 all give Racing, while 2 or true throws.
  if (genreToken.is_string() && !genreToken.get_ref<const std::string&>().empty()) {
    if (!ParseGenre(genreToken.get_ref<const std::string&>(), genre)) {
      throw std::invalid_argument(std::string(className) + ": \"" + genreToken.get<std::string>() +
                                  "\" is not a genre.");
    }
  } else if (!genreToken.is_null() && !genreToken.is_string() &&
             !(genreToken.is_number_integer() && ParseGenre(genreToken.dump(), genre))) {
    throw std::invalid_argument(std::string(className) + ": " + genreToken.dump() + " is not a genre.");
  }
  JUtility::Get(token, "referenceName", referenceName);
  JUtility::Get(token, "name", name);
  JUtility::Get(token, "visible", visible);
  JUtility::Get(token, "appVersion", appVersion);
  // Starts from the current type, which is replaced only when the key could be read.
  std::int32_t type = static_cast<std::int32_t>(projectType);
  if (JUtility::Get(token, "projectType", type)) projectType = static_cast<ProjectType>(type);
  JUtility::Get(token, "keyword", keyword);
  JUtility::Get(token, "levelDescription", levelDescription);
  JUtility::Get(token, "eventID", eventID);

  publishedThumbnail = ReadThumbnail(JUtility::Member(token, "publishThumbnail"), storedPublished, collection);
  const Json& thumbnail = JUtility::Member(token, "thumbnail");
  if (thumbnail.is_null()) {
    // Old projects have none; their next save writes it.
    Debug::LogWarning(std::string(className) +
                      ": The thumbnail wasn't assigned, so couldn't load it. This error is fine if you are using old "
                      "projects, they will be updated automatically when you edit them.");
  }
  localThumbnail = ReadThumbnail(thumbnail, storedLocal, collection);

  // Without a stored date the member is left as it is, and LastEditedDate() creates one on demand.
  if (const Json& date = JUtility::Member(token, "lastEditedDate"); !date.is_null()) {
    lastEditedDate = std::make_unique<Date>();
    lastEditedDate->Deserialize(date, collection, editFlag);
  } else {
    Debug::LogWarning(std::string(className) + ".Deserialize: No \"lastEditedDate\" stored.");
  }
  if (const Json& camera = JUtility::Member(token, "editorCameraData"); !camera.is_null()) {
    editorCameraData = std::make_unique<CameraData>();
    editorCameraData->Deserialize(camera, collection, editFlag);
  } else {
    Debug::LogWarning(std::string(className) + ".Deserialize: No \"editorCameraData\" stored.");
  }
}

ProjectMetaData::Texture ProjectMetaData::ReadThumbnail(const Json& token, StoredThumbnail& stored,
                                                        BinaryCollection& collection) {
  // The old entry goes first, as it describes the thumbnail being replaced.
  stored = {};
  if (!token.is_null()) {
    NativeTexture wrapper(nullptr, false, DataType::Texture2D::Encode::NONE, DataType::Texture2D::FilterMode::BILINEAR);
    wrapper.Deserialize(token, collection);
    Texture texture = wrapper.GetTexture();
    if (texture && wrapper.EncodedTextureData()) {
      // Remembers the stored JPEG with a digest of the decoded pixels, so a save without changes
      // to the picture can write the same bytes back.
      stored = {texture, false, PixelDigest(*texture), token, *wrapper.EncodedTextureData()};
    }
    // The texture is handed to the caller, so the wrapper is cleared here and not destroyed as in
    // WriteThumbnail.
    wrapper.Clear();
    // A token that yields no texture falls through to the default, just like a missing one.
    if (texture) return texture;
  }
  return DefaultThumbnail();
}

// Creates the date on first use, so the reference is valid even for a record loaded without one.
ProjectMetaData::Date& ProjectMetaData::LastEditedDate() {
  if (!lastEditedDate) lastEditedDate = std::make_unique<Date>();
  return *lastEditedDate;
}

ProjectMetaData::CameraData& ProjectMetaData::EditorCameraData() {
  if (!editorCameraData) editorCameraData = std::make_unique<CameraData>();
  return *editorCameraData;
}

bool ProjectMetaData::ContainsKeyword(KeywordFlag flags) const {
  return ContainsKeyword(static_cast<std::uint32_t>(flags));
}

// Compares whole names without regard to case; a name that merely contains a reserved one is
// accepted.
bool ProjectMetaData::IsValidProjectName(std::string_view candidate) {
  const std::string lower = Lower(candidate);
  return std::none_of(invalidProjectNames.begin(), invalidProjectNames.end(),
                      [&](const std::string& invalid) { return Lower(invalid) == lower; });
}

// Matches the text exactly, so \"racing\" and \"01\" are refused. The output is written only on a
// match, which lets Deserialize pass its own member directly.
bool ProjectMetaData::ParseGenre(std::string_view text, Genre& parsed) {
  static constexpr std::pair<std::string_view, Genre> genres[] = {
      {"0", Genre::Platformer}, {"1", Genre::Racing}, {"Platformer", Genre::Platformer}, {"Racing", Genre::Racing}};
  for (const auto& [key, value] : genres) {
    if (key == text) {
      parsed = value;
      return true;
    }
  }
  return false;
}

}  // namespace TambleEngine
