/*
 * Ties the edit-time blueprint's resource slots to change notices from the resources in them.
 * SetResource and DiscardResource subscribe and unsubscribe UpdateListener as slots fill and
 * empty, while OnInitializeIE subscribes to the handles already held and Clear unsubscribes before
 * the base class clears. A notice arrives in Update, which refreshes the template object and
 * `sampled` and then passes the change on. OnRemove empties the slot through SetResource, except
 * for animations, which have a handle of their own.
 */
#include "editing/Blueprint.h"

#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Animation.h"
#include "level/Behavior.h"
#include "level/Project.h"
#include "level/ResourceTypes.h"
#include "level/Tamble.h"

namespace TambleEngine::Edit {

Json Blueprint::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::Blueprint::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) object["sampled"] = sampled;
  return object;
}

void Blueprint::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Blueprint::Deserialize(token, collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) Utility::JUtility::Get(token, "sampled", sampled);
}

Platform::Engine::Routine Blueprint::OnInitializeIE() {
  for (auto& [key, handle] : resourceHandleDict) {
    if (Play::Resource* resource = project->FindResource(*handle)) resource->AddSubscriber(UpdateListener());
  }
  co_await Play::Blueprint::OnInitializeIE();
}

// Both refusals come before the first change, so a refused call leaves the slot, the subscription
// and `sampled` as they were. The old resource is discarded before the new one is added, and a
// replacement reports one change, not two.
bool Blueprint::SetResource(Play::Resource* resource, Key type) {
  if (Play::ResourceTypes::Find(type) == nullptr) {
    Debug::Log(Where("SetResource") + "Type is not subclass of Resource.");
    return false;
  }
  if (resource != nullptr && resource->GetProject() != project) {
    Debug::Log(Where("SetResource") + "Can not set resource from other project.");
    return false;
  }
  const Key key = StorageKey(type);
  const bool discarded = DiscardResource(key);
  // The flag described the former pair of drawing and behaviour; a later Update computes it anew.
  if (key == Key(typeid(Play::Behavior)) || key == Key(typeid(Play::Tamble))) sampled = false;
  if (resource != nullptr) {
    AddResource(resource);
    resource->AddSubscriber(UpdateListener());
    OnChange();
  } else if (discarded) {
    OnChange();
  }
  return true;
}

bool Blueprint::DiscardResource(Key type) {
  Play::ResourceHandle* handle = FindHandle(type);
  if (handle == nullptr) return false;
  // The resource is looked up through its handle, so it must be unsubscribed before the handle is
  // removed and erased.
  if (Play::Resource* resource = project != nullptr ? project->FindResource(*handle) : nullptr) {
    resource->RemoveSubscriber(UpdateListener());
  }
  if (handle->GetProject() != nullptr) handle->Remove();
  EraseHandle(type);
  return true;
}

// A changed behaviour is judged by counts: 4 entries in its layer dictionary match a drawing of 3
// layers, 3 entries do not. A changed drawing needs just one sample layer that has samples. For
// another type the present value stands.
bool Blueprint::ComputeSampled(Key changed) const {
  auto* behavior = GetResource<Play::Behavior>();
  auto* tamble = GetResource<Play::Tamble>();
  if (changed == Key(typeid(Play::Behavior))) {
    return behavior != nullptr && tamble != nullptr &&
           behavior->GetLayerDict().size() == tamble->GetLayerList().size() + 1;
  }
  if (changed == Key(typeid(Play::Tamble))) {
    if (behavior == nullptr || tamble == nullptr) return false;
    for (const auto& layer : tamble->GetLayerList()) {
      const auto* sample = dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get());
      if (sample != nullptr && !sample->samples.empty()) return true;
    }
    return false;
  }
  return sampled;
}

void Blueprint::Update(Key changed) {
  const Key key = StorageKey(changed);
  if (Play::Resource* resource = GetResource(key); resource != nullptr && gameObject)
    gameObject->SetResource(*resource);
  // Computed before OnChange, so that listeners asking for `sampled` during the notice get the new
  // value.
  sampled = ComputeSampled(key);
  OnChange();
}

void Blueprint::OnRemove(Play::ResourceHandle& handle) {
  const Key key = handle.GetResourceKey();
  if (key != Key(typeid(Play::Animation))) {
    Play::ResourceHandle* held = FindHandle(key);
    if (held == nullptr) {
      Debug::Log(Where("OnRemove") + "Resource type not found.");
    } else if (held != &handle) {
      Debug::Log(Where("OnRemove") + "Handles do not match.");
    }
    SetResource(nullptr, key);
    if (FindHandle(key) != nullptr) Debug::LogError(Where("OnRemove") + "Handle was not removed.");
    return;
  }
  if (&handle != idleAnimationHandle.get()) Debug::Log(Where("OnRemove") + "Handle do not match.");
  // The template object stops playing before the idle animation's handle is dropped.
  if (gameObject) gameObject->StopAnimation();
  if (idleAnimationHandle) {
    if (idleAnimationHandle->GetProject() != nullptr) idleAnimationHandle->Remove();
    idleAnimationHandle.reset();
  }
}

void Blueprint::Clear() {
  if (!IsCleared() && project != nullptr) {
    for (auto& [key, handle] : resourceHandleDict) {
      if (Play::Resource* resource = project->FindResource(*handle)) resource->RemoveSubscriber(UpdateListener());
    }
  }
  Play::Blueprint::Clear();
}

}  // namespace TambleEngine::Edit
