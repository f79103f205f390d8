// A developer marker component placed by hand in test scenes; it holds
// nothing and does nothing.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::Play::DevTools {

class RealtimeScripter final : public Platform::Engine::Component {};

}  // namespace TambleEngine::Play::DevTools
