// Loads the built-in standard-asset projects shipped as project file pairs
// under the streaming-assets folder's "/StandardAssets/".
#pragma once

#include <memory>
#include <string>

#include "foundation/BinaryCollectionStream.h"

namespace TambleEngine {
class IStoredProject;
}

namespace TambleEngine::Utility {

class Engine {
public:
  // Reads the asset's JSON text and decompresses its byte collection into a
  // temporary file in the persistent data folder, which the returned store
  // deletes when it is destroyed.
  static void GetStandardAssetData(const std::string& name, std::string& jsonText,
                                   std::unique_ptr<BinaryCollectionStream>& collection);
  // Fills a new (empty) edit project from the asset with the flag Edit; the
  // temporary file is gone afterwards, also when reading fails.
  static void LoadStandardAsset(const std::string& name, IStoredProject& project);
};

}  // namespace TambleEngine::Utility
