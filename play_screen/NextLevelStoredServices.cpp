/*
 * Serves levels from local files in two steps: GetProject turns a record's uuid into tagged bytes,
 * and LoadProject turns those bytes into a project. The tag in the first byte joins the steps: it
 * says whether a whole level follows, for the loader, or only a name, for the store loader.
 * Campaign levels skip the bytes and are read and loaded in one go. Lookup and read failures are
 * logged and answered with an empty result. The deferred work captures copies instead of the
 * service, so it does not depend on the service's lifetime.
 */
#include "play_screen/NextLevelStoredServices.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

#include "foundation/Debug.h"
#include "level/Project.h"
#include "platform/engine/Application.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// IsShipped spells the same ending out as a literal, so the two must change together.
constexpr std::string_view jsonSuffix = "_json.txt";
// What the fetched bytes hold: a shipped pair, or the name of a stored project.
constexpr std::uint8_t shippedTag = 'L';
constexpr std::uint8_t storedTag = 'S';

std::filesystem::path LevelsFolder() { return Platform::Engine::Application::StreamingAssetsPath() / "levels"; }

// The campaign's levels (the daily levels and the introduction's) ship as "<name>.json" and "<name>.binary" here.
std::filesystem::path CampaignFolder() {
  return Platform::Engine::Application::StreamingAssetsPath() / "campaignfiles" / "projectdirectory";
}

// The name check comes first, so that a name with separators or dots never becomes part of a path.
// Only the ".json" half is looked for here.
bool IsShippedCampaignLevel(const std::string& name) {
  return NextLevelStoredServices::IsPlainName(name) && std::filesystem::exists(CampaignFolder() / (name + ".json"));
}

bool IsShipped(const std::string& name) {
  return NextLevelStoredServices::IsPlainName(name) && std::filesystem::exists(LevelsFolder() / (name + "_json.txt"));
}

// The tag, the document's length in 8 bytes, the document, then the blobs.
NextLevelServices::Bytes PackPair(const std::string& json, const std::vector<std::uint8_t>& blobs) {
  NextLevelServices::Bytes packed{shippedTag};
  const std::uint64_t length = json.size();
  // Low byte first, whatever the machine's own byte order. A document of 300 bytes gives 44, 1 and
  // six zeros, and its text starts at index 9.
  for (int i = 0; i < 8; ++i) packed.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  packed.insert(packed.end(), json.begin(), json.end());
  packed.insert(packed.end(), blobs.begin(), blobs.end());
  return packed;
}

// The document is copied out, but blobs is only a view into packed, which must therefore outlive
// every use of it.
bool UnpackPair(const NextLevelServices::Bytes& packed, std::string& json, std::span<const std::uint8_t>& blobs) {
  // Nine bytes are the tag and the length, the least a pair can have.
  if (packed.size() < 9 || packed[0] != shippedTag) return false;
  std::uint64_t length = 0;
  for (int i = 0; i < 8; ++i) length |= static_cast<std::uint64_t>(packed[1 + i]) << (8 * i);
  // Compared with what is left instead of adding 9 to length, since a huge length would wrap
  // around. With 20 bytes packed, a length of 11 passes and leaves no blobs, while 12 is refused.
  if (length > packed.size() - 9) return false;
  json.assign(packed.begin() + 9, packed.begin() + 9 + static_cast<std::ptrdiff_t>(length));
  blobs = std::span<const std::uint8_t>(packed).subspan(9 + length);
  return true;
}

// Answers come in the next frame, as a download's would: the queue's
// loading screen has come up by then.
void Later(std::function<void()> answer) {
  Utility::Coroutine::InvokeInNextUpdate([answer = std::move(answer)] { answer(); });
}

// Only logs: the caller still has to answer its callback.
void Fail(const std::string& operation, const std::string& reason) {
  Debug::LogWarning(std::string(NextLevelStoredServices::className) + "." + operation + ": " + reason);
}

}  // namespace

// Without dots and slashes a name can't climb out of its folder or name a subfolder. The ranges
// are spelled out so that the locale has no say.
bool NextLevelStoredServices::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::vector<std::string> NextLevelStoredServices::ShippedLevels() {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that can't be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(LevelsFolder(), error)) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with(jsonSuffix)) continue;
    // "Cave_json.txt" has 13 characters and the suffix 9, which leaves "Cave".
    const std::string name = file.substr(0, file.size() - jsonSuffix.size());
    // A name that GetProject would refuse is not offered.
    if (name != standardAssetsLevel && IsPlainName(name)) names.push_back(name);
  }
  // Directory iteration has no promised order.
  std::sort(names.begin(), names.end());
  return names;
}

// The name goes into uuid too, because GetProject looks the level up by uuid.
std::shared_ptr<BaseMetaData> NextLevelStoredServices::Record(const std::string& referenceName) {
  auto record = std::make_shared<StoredLevelRecord>();
  record->uuid = referenceName;
  record->name = referenceName;
  return record;
}

void NextLevelStoredServices::GetProject(const BaseMetaData& metadata,
                                         std::function<void(std::optional<Bytes>)> callback) {
  if (!callback) return;
  // The uuid is copied because the metadata may be gone by the next frame. Of the store loader,
  // only its presence matters here.
  Later([name = metadata.uuid, stored = static_cast<bool>(storeLoader), callback = std::move(callback)] {
    if (!IsPlainName(name)) {
      Fail("GetProject", "A level's name that is not a plain name is not looked up.");
      return callback(std::nullopt);
    }
    // A shipped level wins over a stored project of the same name.
    if (!IsShipped(name)) {
      if (!stored) {
        Fail("GetProject", "No level " + name + ".");
        return callback(std::nullopt);
      }
      // Whether the store has the project is not checked yet; the store loader finds out in
      // LoadProject. "Cave" becomes five bytes, the tag and four letters.
      Bytes named{storedTag};
      named.insert(named.end(), name.begin(), name.end());
      return callback(std::move(named));
    }
    try {
      std::string json;
      std::vector<std::uint8_t> blobs;
      Play::Simulation::LevelRunner::ReadStored((LevelsFolder() / name).string(), json, blobs);
      callback(PackPair(json, blobs));
    } catch (const std::exception& e) {
      Fail("GetProject", "The level " + name + " cannot be read: " + e.what());
      callback(std::nullopt);
    }
  });
}

// Static, so that deferred work can call it with its own copy of the loader. An empty loader
// counts as a failed load and gives null.
NextLevelServices::ProjectPtr NextLevelStoredServices::LoadPair(const Loader& loader, const std::string& json,
                                                                std::span<const std::uint8_t> bytes,
                                                                const std::string& name) {
  std::string error;
  std::unique_ptr<Play::Project> project = loader ? loader(json, bytes, error) : nullptr;
  if (!project) Fail("LoadProject", "The level " + name + " cannot be loaded: " + error);
  return ProjectPtr(std::move(project));
}

void NextLevelStoredServices::LoadProject(const Bytes& bytes, const BaseMetaData& metadata,
                                          std::function<void(ProjectPtr)> callback) {
  if (!callback) return;
  // Empty bytes pass this test by and are refused by UnpackPair.
  if (!bytes.empty() && bytes[0] == storedTag) {
    const std::string name(bytes.begin() + 1, bytes.end());
    // The name is checked again, because the bytes come from the caller and need not be
    // GetProject's.
    if (!storeLoader || !IsPlainName(name)) return Later([callback = std::move(callback)] { callback(nullptr); });
    // The store loader takes over the callback and answers it itself, so Later is not used here.
    return storeLoader(name, std::move(callback));
  }
  // The closure keeps its own copy of the bytes, since the blobs view made below points into it
  // while the loader runs.
  Later([loader = loader, bytes, name = metadata.uuid, callback = std::move(callback)] {
    std::string json;
    std::span<const std::uint8_t> blobs;
    if (!UnpackPair(bytes, json, blobs)) {
      Fail("LoadProject", "The bytes of " + name + " are not a level.");
      return callback(nullptr);
    }
    callback(LoadPair(loader, json, blobs, name));
  });
}

void NextLevelStoredServices::LoadCampaignLevel(
    const CampaignLevelData& data, std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) {
  if (!callback) return;
  // The record is copied once and handed back with each answer, failures included, so the caller
  // can tell which level it belongs to.
  Later([loader = loader, record = std::make_shared<CampaignLevelData>(data), callback = std::move(callback)] {
    const std::string name = record->referenceName.empty() ? record->uuid : record->referenceName;
    // Looked up once and used again below to choose the reader, as the two folders hold different
    // file formats. The campaign folder wins when both have the name.
    const bool campaign = IsShippedCampaignLevel(name);
    if (!campaign && !IsShipped(name)) {
      Fail("LoadCampaignLevel", "No shipped level " + name + ".");
      return callback(nullptr, record);
    }
    try {
      std::string json;
      std::vector<std::uint8_t> blobs;
      if (campaign) {
        Play::Simulation::LevelRunner::ReadPlainPair((CampaignFolder() / name).string(), json, blobs);
      } else {
        Play::Simulation::LevelRunner::ReadStored((LevelsFolder() / name).string(), json, blobs);
      }
      callback(LoadPair(loader, json, blobs, name), record);
    } catch (const std::exception& e) {
      Fail("LoadCampaignLevel", "The level " + name + " cannot be read: " + e.what());
      callback(nullptr, record);
    }
  });
}

bool NextLevelStoredServices::SetShippedMetaData(Play::Project&, const std::string&, const std::string&) {
  // The shipped levels carry no metadata files: the campaign record's name and type stand.
  return true;
}

// The search is ignored. The folder is read when the answer is made, not when the list is asked
// for.
void NextLevelStoredServices::GetLevelList(const Search&, std::function<void(LevelList)> callback) {
  if (!callback) return;
  Later([callback = std::move(callback)] {
    LevelList list;
    for (const std::string& name : ShippedLevels()) list.push_back(Record(name));
    callback(std::move(list));
  });
}

}  // namespace TambleEngine::GraphicalInterface
