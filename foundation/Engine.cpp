/*
 * Unpacks a shipped asset into a JSON text and a temporary store file, and can fill a project from
 * the two. GetStandardAssetData opens the store and has FUtility::LoadProject write into its
 * stream; LoadStandardAsset reads from both and then destroys the store.
 */
#include "foundation/Engine.h"

#include <charconv>
#include <filesystem>

#include "foundation/FUtility.h"
#include "foundation/IStoredProject.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"

namespace TambleEngine::Utility {
namespace {

// "/Standard_TambleEngine.Utility.Enginebinary_raw<game time>.txt"; a second
// load in the same moment gets a numbered name instead of sharing the file.
std::string TemporaryDataPath() {
  // The shortest form of a float fits easily. A time of 12.5 ends the name in "raw12.5.txt", or
  // "raw12.5_1.txt" if that exists.
  char time[32];
  const auto end = std::to_chars(time, time + sizeof time, static_cast<float>(Platform::Engine::Clock::Time())).ptr;
  const std::string stem = Platform::Engine::Application::PersistentDataPath().string() +
                           "/Standard_TambleEngine.Utility.Enginebinary_raw" + std::string(time, end);
  std::string path = stem + ".txt";
  for (int n = 1; std::filesystem::exists(path); ++n) path = stem + "_" + std::to_string(n) + ".txt";
  return path;
}

}  // namespace

void Engine::GetStandardAssetData(const std::string& name, std::string& jsonText,
                                  std::unique_ptr<BinaryCollectionStream>& collection) {
  auto store = std::make_unique<BinaryCollectionStream>(TemporaryDataPath(), true, FUtility::FileMode::CreateNew,
                                                        FUtility::FileAccess::ReadWrite);
  const std::string basePath =
      Platform::Engine::Application::StreamingAssetsPath().string() + "/StandardAssets/" + name;
  FUtility::LoadProject(basePath, jsonText, store->Stream());
  // Handed over last: a load that throws leaves the caller's pointer as it was, though jsonText
  // may already be filled.
  collection = std::move(store);
}

void Engine::LoadStandardAsset(const std::string& name, IStoredProject& project) {
  std::string jsonText;
  std::unique_ptr<BinaryCollectionStream> collection;
  GetStandardAssetData(name, jsonText, collection);
  project.Deserialize(Json::parse(jsonText), *collection, SerializeAttribute::Flag::Edit);
  // Skipped when parsing or Deserialize throws; the unique_ptr then cleans up.
  collection->Destroy();
}

}  // namespace TambleEngine::Utility
