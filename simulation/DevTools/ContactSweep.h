// What both developer contact measurements do each frame: ask every live
// collider of a list which colliders it touches and hand each touching one
// on, timed on a stopwatch whose milliseconds are logged.
#pragma once

#include <string>
#include <vector>

#include "foundation/Stopwatch.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/CircleCollider2D.h"

namespace TambleEngine::Play::DevTools {

template <class OnContact>
void SweepContacts(const std::vector<Platform::Engine::Handle<Platform::Physics::CircleCollider2D>>& colliders,
                   std::vector<Platform::Physics::Collider2D*>& contacts, OnContact onContact) {
  Utility::Stopwatch stopwatch;
  stopwatch.Start();
  for (const auto& handle : colliders) {
    const Platform::Physics::CircleCollider2D* collider = handle.Get();
    if (collider == nullptr) continue;
    collider->GetContacts(contacts);
    for (Platform::Physics::Collider2D* touching : contacts) onContact(*touching);
    contacts.clear();
  }
  stopwatch.Stop();
  Platform::Engine::Log::Write(Platform::Engine::Log::Type::Log, std::to_string(stopwatch.ElapsedMilliseconds()));
}

}  // namespace TambleEngine::Play::DevTools
