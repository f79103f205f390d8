// The cloud's side of publishing: "OnPublish_JS" moderates a level file the
// caller has stored under its own prefix and, when it passes, lists it and
// makes it public in one transaction; a refused upload is deleted.
// "UnPublish_JS" lets only the level's creator take it down. The level
// file and everything in its metadata are the caller's words, checked here
// before anyone else can read them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions {

class LevelFunctions {
public:
  static constexpr const char* levelsTable = "KQ_Levels";
  static constexpr const char* levelsKey = "uuid";
  static constexpr const char* usersTable = "KQ_Users";
  static constexpr const char* usersKey = "userID";
  static constexpr std::int64_t maxLevelBytes = std::int64_t{16} << 20;
  static constexpr std::int64_t maxThumbnailBytes = std::int64_t{2} << 20;
  static constexpr std::size_t minNameLength = 3;
  static constexpr std::size_t maxNameLength = 30;
  static constexpr std::size_t maxDescriptionLength = 230;
  // A listed level's number of collectables, counted by the cloud at publish.
  static constexpr const char* collectablesAttribute = "collectables";

  // The level loader's verdict on an unpacked level's JSON text and binary
  // half: the reason it is refused, or none. The cloud runs it on its own
  // thread, so it may not build engine objects.
  using DocumentCheck =
      std::function<std::optional<std::string>(std::string_view json, std::span<const std::uint8_t> binary)>;

  // Registers both functions; without a check a level's JSON must be an object.
  static void Register(FunctionRegistry& registry, DocumentCheck check = {});
  // The embedded cloud with these functions as its function host and the
  // level and user tables declared.
  static void Serve(Platform::Cloud::Local::LocalCloudServer& server, DocumentCheck check = {});
  // Declares the level and user tables on an embedded cloud whose function
  // host registers these functions among others.
  static void DeclareTables(Platform::Cloud::Local::LocalCloudServer& server);

  // The catalog copy names the contests a level may enter (none: a fresh copy).
  static std::string OnPublish(const std::string& payload, Platform::Cloud::FunctionContext& context,
                               const DocumentCheck& check, CatalogCopy* catalog = nullptr);
  static std::string UnPublish(const std::string& payload, Platform::Cloud::FunctionContext& context);

  // The collectables a level's JSON places: the instances of its scenes
  // tagged collectable, as the game counts them.
  static long long CountCollectables(std::string_view json);
  // The same of a stored (packed) level file; none when it cannot be unpacked.
  static std::optional<long long> CountCollectablesOfFile(const std::string& bytes);

  // "1.5.0" → "1005000" (major, then minor and patch in three digits each);
  // none for a text that is not two or three dotted numbers below 1000.
  static std::optional<std::string> PackVersion(std::string_view dotted);
  // The thumbnail key beside a level key of "levels/<owner>/<name>.lvl".
  static std::optional<std::string> ThumbnailKeyOf(const std::string& levelKey);
  // A level row's "creation_date" and "updated_date": "yyyy-MM-ddTHH:mm:ss.fffZ" in UTC.
  static std::string CreationStamp(std::chrono::system_clock::time_point time);
};

}  // namespace CloudFunctions
