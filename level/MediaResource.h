// What the sound, animation and particle-system resources share: one media
// item, made empty with the resource, written under its key after the
// resource keys, read back into a new item, destroyed on Clear.
#pragma once

#include <memory>
#include <string_view>

#include "engine_objects/SuperDataType.h"
#include "level/Resource.h"
#include "level/media/MediaFactory.h"

namespace TambleEngine::Play {

class MediaResource : public Resource {
public:
  ~MediaResource() override;

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // The key, when present, is read into a new empty item.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void Clear() override;

protected:
  // itemName names the item in the release check ("Audio Clip").
  MediaResource(Project& project, MediaFactory::Kind kind, std::string_view key, std::string_view itemName);

  DataType::SuperDataType* Item() const { return item.get(); }

private:
  MediaFactory::Kind kind;
  std::string_view key;
  std::string_view itemName;
  std::unique_ptr<DataType::SuperDataType> item;
};

}  // namespace TambleEngine::Play
