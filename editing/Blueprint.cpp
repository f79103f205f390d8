#include "editing/Blueprint.h"

#include <algorithm>

#include "editing/Behavior.h"
#include "editing/Tamble.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Animation.h"
#include "level/AudioSource.h"
#include "level/Camera.h"
#include "level/Controller.h"
#include "level/Project.h"
#include "level/ResourceTypes.h"

namespace TambleEngine::Edit {
namespace {

using Key = Play::Resource::Key;

bool IsSamplingKey(Key key) { return key == Key(typeid(Play::Behavior)) || key == Key(typeid(Play::Tamble)); }

// The template object's part for a storage key, emptied; keys the object
// keeps no part for change nothing.
void EmptyGameObjectSlot(DataType::GameObject& gameObject, Key key) {
  if (key == Key(typeid(Play::Tamble))) {
    gameObject.SetTamble(nullptr);
  } else if (key == Key(typeid(Play::Behavior))) {
    gameObject.SetBehavior(nullptr);
  } else if (key == Key(typeid(Play::Camera))) {
    gameObject.SetCamera(nullptr);
  } else if (key == Key(typeid(Play::Controller))) {
    gameObject.SetController(nullptr);
  } else if (key == Key(typeid(Play::AudioSource))) {
    gameObject.SetAudioSource(nullptr);
  }
}

// The behaviour's colour-sampling layers: all but the base layer -1.
std::size_t SamplingLayerCount(Play::Behavior& behavior) {
  const auto& layers = behavior.GetLayerDict();
  const bool hasBaseLayer =
      std::any_of(layers.begin(), layers.end(), [](const auto& entry) { return entry.first == -1; });
  return layers.size() - (hasBaseLayer ? 1 : 0);
}

std::size_t SampleCount(const Play::Tamble& tamble) {
  std::size_t count = 0;
  for (const auto& layer : tamble.GetLayerList()) {
    if (const auto* sampled = dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get())) {
      count += sampled->samples.size();
    }
  }
  return count;
}

}  // namespace

Blueprint& Blueprint::CreateBlueprint(Play::Project& project, bool useDefaultResources,
                                      std::span<const Key> resourceTypes) {
  return project.Create<Blueprint>(useDefaultResources, resourceTypes);
}

Json Blueprint::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::Blueprint::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) object["sampled"] = sampled;
  return object;
}

void Blueprint::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Blueprint::Deserialize(token, collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) Utility::JUtility::Get(token, "sampled", sampled);
}

void Blueprint::SubscribeToHeldResources(bool subscribe) {
  if (project == nullptr) return;
  for (auto& [key, handle] : resourceHandleDict) {
    Play::Resource* resource = project->FindResource(*handle);
    if (resource == nullptr) continue;
    // Never twice: a slot set before the initialisation, or an
    // initialisation tried again, is already followed.
    resource->RemoveSubscriber(UpdateListener());
    if (subscribe) resource->AddSubscriber(UpdateListener());
  }
}

Platform::Engine::Routine Blueprint::OnInitializeIE() {
  SubscribeToHeldResources(true);
  co_await Play::Blueprint::OnInitializeIE();
}

bool Blueprint::SetResource(Play::Resource* resource, Key type) {
  if (Play::ResourceTypes::Find(type) == nullptr) {
    Debug::LogError(Where("SetResource") + "Type is not subclass of Resource.");
  }
  const Key key = StorageKey(type);
  if (resource != nullptr) {
    if (resource->GetProject() != project) {
      Debug::Log(Where("SetResource") + "Can not set resource from other project.");
      return false;
    }
    if (resource->GetStorageKey() != key) {
      Debug::LogError(Where("SetResource") + "The resource is not of the type of the slot.");
      return false;
    }
    DiscardResource(key);
    AddResource(resource);
    resource->AddSubscriber(UpdateListener());
    OnChange();
  } else if (DiscardResource(key)) {
    OnChange();
  }
  // After the change report, and also when an empty slot stays empty.
  if (IsSamplingKey(key)) sampled = false;
  return true;
}

bool Blueprint::DiscardResource(Key key) {
  Play::ResourceHandle* handle = FindHandle(key);
  if (handle == nullptr) return false;
  if (Play::Resource* resource = project != nullptr ? project->FindResource(*handle) : nullptr) {
    resource->RemoveSubscriber(UpdateListener());
  }
  if (gameObject) EmptyGameObjectSlot(*gameObject, StorageKey(key));
  if (handle->GetProject() != nullptr) handle->Remove();
  EraseHandle(key);
  return true;
}

void Blueprint::RemoveResource(Key type) {
  if (Play::ResourceTypes::Find(type) == nullptr) {
    Debug::LogError(Where("RemoveResource") + "Can not remove resource using a type which is not a resource.");
  }
  SetResource(nullptr, type);
}

void Blueprint::Update(Key type) {
  const Key key = StorageKey(type);
  Play::Resource* resource = FindHandle(key) != nullptr ? GetResource(key) : nullptr;
  if (gameObject) {
    if (resource != nullptr) {
      gameObject->SetResource(*resource);
    } else {
      EmptyGameObjectSlot(*gameObject, key);
    }
  }
  if (auto* behavior = dynamic_cast<Play::Behavior*>(resource)) {
    if (variableInstanceList) variableInstanceList->LoadVariableInstances(behavior, gameObject.get());
    // A behaviour change compares layer counts; samples play no part.
    const auto* tamble = GetResource<Edit::Tamble>();
    sampled = tamble != nullptr && SamplingLayerCount(*behavior) == tamble->GetLayerList().size();
  } else if (const auto* tamble = dynamic_cast<const Play::Tamble*>(resource)) {
    // A drawing change looks for samples; layer counts play no part.
    sampled = GetResource<Edit::Behavior>() != nullptr && SampleCount(*tamble) > 0;
  }
  OnChange();
}

void Blueprint::OnRemove(Play::ResourceHandle& handle) {
  const Key key = handle.GetResourceKey();
  if (key != Key(typeid(Play::Animation))) {
    const Play::ResourceHandle* held = FindHandle(key);
    if (held == nullptr) {
      Debug::LogError(Where("OnRemove") + "Resource type not found.");
    } else if (held != &handle) {
      Debug::LogError(Where("OnRemove") + "Handles do not match.");
    }
    SetResource(nullptr, key);
    if (FindHandle(key) != nullptr) Debug::LogError(Where("OnRemove") + "Handle was not removed.");
    return;
  }
  if (&handle != idleAnimationHandle.get()) Debug::LogError(Where("OnRemove") + "Handle do not match.");
  if (gameObject) gameObject->StopAnimation();
  if (idleAnimationHandle) {
    if (idleAnimationHandle->GetProject() != nullptr) idleAnimationHandle->Remove();
    idleAnimationHandle.reset();
  }
}

bool Blueprint::SetVariable(const std::string& variableName, const HostValue& value) {
  if (variableInstanceList == nullptr || !variableInstanceList->SetVariable(variableName, value)) return false;
  OnChange();
  return true;
}

void Blueprint::Clear() {
  if (!IsCleared()) SubscribeToHeldResources(false);
  Play::Blueprint::Clear();
}

}  // namespace TambleEngine::Edit
