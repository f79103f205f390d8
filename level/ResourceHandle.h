// A counted reference to a project resource: the resource's storage key and
// its position in that key's list, resolved on each use. The project keeps
// every handle in its handle table and moves their positions when resources
// are removed; the referencer that owns the handle is told through OnRemove
// when the resource goes away. Stored as {"index"}.
#pragma once

#include <typeindex>

#include "foundation/ISerializable.h"

namespace TambleEngine {
class IResourceReferencer;
}

namespace TambleEngine::Play {

class Project;
class Resource;

class ResourceHandle : public ISerializable {
public:
  using Key = std::type_index;

  // The index of a handle that names nothing (made while a stored object is
  // read, or left behind by a removed resource).
  static constexpr int invalidIndex = 2147483647;

  // To the resource at its current position; a null resource is refused with
  // a logged error and std::invalid_argument.
  ResourceHandle(Resource* resource, IResourceReferencer* referencer);
  // Into the project for the class (filed under its storage key).
  ResourceHandle(Project* project, Key type, IResourceReferencer* referencer, int index);
  // A new handle with the other's project, key, index and referencer.
  ResourceHandle(const ResourceHandle& other);
  ResourceHandle& operator=(const ResourceHandle&) = delete;
  // A handle still attached to its project is reported and taken out of the
  // table, so that the table never holds a released handle.
  ~ResourceHandle() override;

  // Detaches the handle from its project's table.
  bool Remove();
  Resource* GetResource() const;

  Project* GetProject() const { return project; }
  void SetProject(Project* value) { project = value; }
  IResourceReferencer* GetReferencer() const { return referencer; }
  int GetIndex() const { return index; }
  void SetIndex(int value) { index = value; }
  Key GetResourceKey() const { return key; }

  // {"index": index}.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // Reads "index" when present.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

private:
  void File(Project* target);

  Project* project = nullptr;
  int index = invalidIndex;
  Key key;
  IResourceReferencer* referencer;
};

}  // namespace TambleEngine::Play
