/*
 * Maps each resource class to its storage key, table identifier, short name and factory. Types
 * holds two lists: the play-time one is filled when the function first runs, the edit-time one
 * starts empty and grows through RegisterEdit. Find searches both, and RegisterEdit uses it to
 * take the identifier and name from the base class.
 */
#include "level/ResourceTypes.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "level/Animation.h"
#include "level/AudioSource.h"
#include "level/Behavior.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/Controller.h"
#include "level/Dummy.h"
#include "level/ParticleSystem.h"
#include "level/Scene.h"
#include "level/ScriptData.h"
#include "level/Sound.h"
#include "level/Tamble.h"

namespace TambleEngine::Play {
namespace {

struct Tables {
  std::vector<ResourceTypes::Entry> play;
  std::vector<ResourceTypes::Entry> edit;
};

template <class T>
ResourceTypes::Entry PlayEntry(std::string className) {
  // Type and key are the same here, so a play-time class is stored under itself.
  return {typeid(T), typeid(T), T::GetID(), std::move(className),
          [](Project& project) -> std::unique_ptr<Resource> { return Resource::Construct<T>(project); }};
}

Tables& Types() {
  static Tables tables{{
      PlayEntry<Scene>("Scene"),
      PlayEntry<ScriptData>("ScriptData"),
      PlayEntry<Sound>("Sound"),
      PlayEntry<Animation>("Animation"),
      PlayEntry<AudioSource>("AudioSource"),
      PlayEntry<Behavior>("Behavior"),
      PlayEntry<Blueprint>("Blueprint"),
      PlayEntry<Camera>("Camera"),
      PlayEntry<Controller>("Controller"),
      PlayEntry<Tamble>("Tamble"),
      PlayEntry<ParticleSystem>("ParticleSystem"),
      PlayEntry<Dummy>("Dummy"),
  }, {}};
  return tables;
}

// Registration happens once at start-up on the main thread; the lock only
// keeps two projects made at once from racing on it.
std::mutex& EditLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

std::span<const ResourceTypes::Entry> ResourceTypes::PlayTypes() { return Types().play; }

std::span<const ResourceTypes::Entry> ResourceTypes::EditTypes() { return Types().edit; }

// A pointer to an edit-time entry, like a span from EditTypes, lasts only until the next
// registration, which can move the vector's storage.
const ResourceTypes::Entry* ResourceTypes::Find(std::type_index type) {
  for (const auto* list : {&Types().play, &Types().edit}) {
    const auto found = std::find_if(list->begin(), list->end(), [&](const Entry& e) { return e.type == type; });
    if (found != list->end()) return &*found;
  }
  return nullptr;
}

void ResourceTypes::RegisterEdit(std::type_index type, std::type_index base, Factory make) {
  std::lock_guard guard(EditLock());
  auto& edit = Types().edit;
  // A class registered twice keeps its first entry, and a base that Find does not know adds
  // nothing.
  if (std::any_of(edit.begin(), edit.end(), [&](const Entry& e) { return e.type == type; })) return;
  const Entry* play = Find(base);
  if (play == nullptr) return;
  edit.push_back({type, base, play->identifier, play->className, std::move(make)});
}

}  // namespace TambleEngine::Play
