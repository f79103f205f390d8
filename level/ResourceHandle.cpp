/*
 * Ties a referencer to a resource by storage key and list index, and keeps that tie filed in the
 * project's handle table. The constructors settle key and index, then File puts the handle in the
 * table; Remove takes it out, and the destructor falls back on Remove for a handle still filed.
 * The code takes a non-null project as the sign of a filed handle, and GetResource asks that
 * project on each call.
 */
#include "level/ResourceHandle.h"

#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/IResourceReferencer.h"
#include "level/Project.h"
#include "level/Resource.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Play {
namespace {

constexpr std::string_view className = ::TambleEngine::Utility::TypeName<::TambleEngine::Play::ResourceHandle>();

// Runs in the constructor's initialiser list, so a null resource throws before the body
// dereferences it.
std::type_index KeyOf(Resource* resource) {
  if (resource == nullptr) {
    const std::string message = std::string(className) + ".ResourceHandle: Error: Can not create handle when resource is null.";
    Debug::LogError(message);
    throw std::invalid_argument(message);
  }
  return resource->GetStorageKey();
}

}  // namespace

ResourceHandle::ResourceHandle(Resource* resource, IResourceReferencer* initialReferencer)
    : key(KeyOf(resource)), referencer(initialReferencer) {
  Project* target = resource->GetProject();
  index = target != nullptr ? target->GetIndexOfResource(*resource) : -1;
  File(target);
}

ResourceHandle::ResourceHandle(Project* initialProject, Key type, IResourceReferencer* initialReferencer,
                               int initialIndex)
    : index(initialIndex), key(Resource::StorageKey(type)), referencer(initialReferencer) {
  File(initialProject);
}

ResourceHandle::ResourceHandle(const ResourceHandle& other)
    : ISerializable(other), index(other.index), key(other.key), referencer(other.referencer) {
  File(other.project);
}

ResourceHandle::~ResourceHandle() {
  if (project == nullptr) return;
  std::string owner = referencer != nullptr ? std::string(referencer->ReferencerClassName()) : "null";
  Debug::LogError(std::string(className) + ".~Finalizer: Handle(" + Resource::TypeFullName(key) + ") owned by " + owner +
                  " was not removed.");
  Remove();
}

void ResourceHandle::File(Project* target) {
  if (target == nullptr) return;
  // The project is set only after AddHandle returns, so a handle whose filing throws is never
  // marked as filed.
  target->AddHandle(*this);
  project = target;
}

bool ResourceHandle::Remove() {
  if (project == nullptr) {
    Debug::LogError("TambleEngine.Play.Resource.Remove: Resource is not contained in a project.");
    return false;
  }
  Project* owner = project;
  // Cleared before the call, so during RemoveHandle this handle resolves to null and a nested
  // Remove returns false; a refusal puts the project back.
  project = nullptr;
  const bool removed = owner->RemoveHandle(*this);
  if (!removed) project = owner;
  return removed;
}

Resource* ResourceHandle::GetResource() const { return project != nullptr ? project->GetResource(*this) : nullptr; }

Json ResourceHandle::Serialize(BinaryCollection&, SerializeAttribute::Flag) { return Json{{"index", index}}; }

void ResourceHandle::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  Utility::JUtility::Get(token, "index", index);
}

}  // namespace TambleEngine::Play
