/*
 * Carries one media item through a resource's life: made empty at construction, written and read
 * under the resource's key, destroyed on Clear. After Clear item is null, which the writer and the
 * destructor both test.
 */
#include "level/MediaResource.h"

#include "foundation/Debug.h"
#include "level/LevelDocument.h"

namespace TambleEngine::Play {

MediaResource::MediaResource(Project& initialProject, MediaFactory::Kind initialKind, std::string_view initialKey,
                             std::string_view initialItemName)
    : Resource(initialProject),
      kind(initialKind),
      key(initialKey),
      itemName(initialItemName),
      item(MediaFactory::Make(initialKind)) {}

MediaResource::~MediaResource() {
  if (item) Debug::LogError(Where("~Finalizer") + std::string(itemName) + " was not destroyed.");
}

Json MediaResource::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  object[key] = item ? item->Serialize(collection) : Json{{"none", ""}};
  return object;
}

void MediaResource::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  if (const Json* stored = LevelDocument::OptionalObject(token, key, Context("Deserialize"))) {
    // The stored form goes into a fresh item first; if reading it throws, the old one is still in
    // place.
    auto read = MediaFactory::Make(kind);
    read->Deserialize(*stored, collection);
    // A cleared resource has no old item to destroy.
    if (item) item->Destroy();
    item = std::move(read);
  }
}

void MediaResource::Clear() {
  Resource::Clear();
  if (item) {
    item->Destroy();
    item.reset();
  }
}

}  // namespace TambleEngine::Play
