/*
 * Fills the embedded cloud's storage and level table from files on disk and from levels handed in
 * by the caller. Both entry points do their cloud work inside RunOnCloudThread and store objects
 * through PutPublic, which skips content that is already there, so they can be repeated at each
 * start. For story levels the table row decides whether a level is new: an existing row leaves
 * file and counts alone, while the thumbnail is handled before that test.
 */
#include "cloud_functions/ShippedContent.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "cloud_functions/LevelFunctions.h"
#include "platform/engine/UriData.h"
#include "platform/cloud/local/AttributeValues.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/Digests.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions::ShippedContent {
namespace {

using Platform::Cloud::StorageService;
using Platform::Cloud::Local::Caller;
using Platform::Cloud::Local::LocalCloudServer;
using Platform::Cloud::Local::NumberValue;
using Platform::Cloud::Local::TextValue;

void PutPublic(LocalCloudServer& server, const std::string& key, const std::string& bytes, const char* contentType) {
  const auto stored = server.Objects().Head(Caller::Cloud(), key);
  // The entity tag is the quoted MD5 of the content, so equal bytes end here without a write. Only
  // the bytes are compared: a changed content type alone does not cause a new write.
  if (stored.Ok() && stored.value->entityTag == "\"" + Platform::Cloud::Local::Md5Hex(bytes) + "\"") return;
  StorageService::PutObject put;
  put.key = key;
  put.bytes = bytes;
  put.contentType = contentType;
  put.access = StorageService::Access::PublicRead;
  server.Objects().Put(Caller::Cloud(), put);
}

}  // namespace

void PublishContestPictures(LocalCloudServer& server, const std::filesystem::path& folder) {
  std::error_code error;
  // A missing folder is no error; there is then nothing to publish.
  if (!std::filesystem::is_directory(folder, error)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
  // Directory iteration has no guaranteed order, so sorting makes the order of the writes the same
  // on each run.
  std::sort(files.begin(), files.end());
  server.RunOnCloudThread([&] {
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      // A file that cannot be opened is skipped, and the remaining pictures are still published.
      if (!in.is_open()) continue;
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A file "2/cover.png" below the folder becomes "Events/2/cover.png"; the generic form keeps
      // forward slashes in the key on platforms that use other separators.
      PutPublic(server, "Events/" + file.lexically_relative(folder).generic_string(), bytes, "image/png");
    }
  });
}

void PublishStoryLevels(LocalCloudServer& server, const std::string& creator, const std::vector<StoryLevel>& levels) {
  server.RunOnCloudThread([&] {
    auto& tables = server.Tables();
    // Taken once, so the levels added by one call share the same creation and update stamp.
    const std::string now = LevelFunctions::CreationStamp(std::chrono::system_clock::now());
    for (const auto& level : levels) {
      // This has to stay above the test for a listed level, or a level listed earlier would never
      // receive its thumbnail.
      if (const auto key = LevelFunctions::ThumbnailKeyOf(level.uuid); key && !level.thumbnail.empty())
        PutPublic(server, *key, level.thumbnail, "image/jpeg");
      const auto listed = tables.Get(
          Caller::Cloud(), {LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, TextValue(level.uuid)}}, "", {}});
      if (listed.Ok() && !listed.value->empty()) continue;
      // The file goes in before the row, so that the list does not name a level whose object has
      // yet to be stored.
      PutPublic(server, level.uuid, level.file, "application/octet-stream");
      std::string md5 = Platform::Cloud::Local::Md5Hex(level.file);
      // The row keeps the digest in upper-case hex, unlike the form PutPublic compares with. The
      // lambda takes an unsigned char because toupper is undefined for negative values.
      std::transform(md5.begin(), md5.end(), md5.begin(), [](unsigned char c) { return std::toupper(c); });
      // The name is stored URI-escaped. The counters start at zero, and a file whose collectables
      // cannot be counted is recorded with 0.
      tables.Put(Caller::Cloud(), {LevelFunctions::levelsTable,
                                   {{LevelFunctions::levelsKey, TextValue(level.uuid)},
                                    {"name", TextValue(Platform::Engine::UriData::Escape(level.name))},
                                    {"description", TextValue("")},
                                    {"creator_id", TextValue(creator)},
                                    {"username", TextValue("Tamble")},
                                    {"md5", TextValue(md5)},
                                    {"version", TextValue(*LevelFunctions::PackVersion("0.1.0"))},
                                    {"type", TextValue(level.type)},
                                    {"creation_date", TextValue(now)},
                                    {"updated_date", TextValue(now)},
                                    {"enabled", NumberValue(1)},
                                    {"event", NumberValue(1)},
                                    {"likes", NumberValue(0)},
                                    {"plays", NumberValue(0)},
                                    {"wins", NumberValue(0)},
                                    {"published", NumberValue(1)},
                                    {"storymode", NumberValue(1)},
                                    {LevelFunctions::collectablesAttribute,
                                     NumberValue(LevelFunctions::CountCollectablesOfFile(level.file).value_or(0))}},
                                   {}});
    }
  });
}

}  // namespace CloudFunctions::ShippedContent
