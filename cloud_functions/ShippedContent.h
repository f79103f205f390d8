// What the embedded cloud serves from the game's shipped files: the
// contests' pictures at the catalog's "Graphics" paths, and the story
// levels, published once under the cloud's own creator and marked as
// story-mode levels so that the story list is never empty. A deployed
// cloud is given the same objects and rows by its deploy files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions::ShippedContent {

// One shipped story level: its storage key, display name, project type and stored file.
struct StoryLevel {
  std::string uuid;
  std::string name;
  std::string type;
  std::string file;
  // The level's thumbnail (JPEG), stored public beside the level; none when empty.
  std::string thumbnail;
};

// Every PNG under the folder as the public object "Events/<relative path>",
// written again only when its bytes changed.
void PublishContestPictures(Platform::Cloud::Local::LocalCloudServer& server, const std::filesystem::path& folder);
// Each level the cloud does not list yet is stored (public) and listed as
// a published story-mode level of `creator`; listed ones stay as they are,
// with their counts. Each thumbnail is stored where the viewers fetch it,
// also for a level listed before thumbnails were shipped.
void PublishStoryLevels(Platform::Cloud::Local::LocalCloudServer& server, const std::string& creator,
                        const std::vector<StoryLevel>& levels);

}  // namespace CloudFunctions::ShippedContent
