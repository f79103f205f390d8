/*
 * Answers the UI's questions about the screen and passes on its wishes for quitting and frame
 * pacing. The pacing values are stored in the shared utility store and read back unchanged, with
 * no range check on the way.
 */
#include "shell/utility/UtilityApplication.h"

#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "shell/detail/UtilityState.h"

namespace TambleEngine::GraphicalInterface {

int Utility::Application::GetScreenWidth() {
  const auto* context = Platform::Render::GraphicsContext::Current();
  // The context is looked up on each call, so the answer can change during a run; without one the
  // width is 1280.
  return context ? context->ScreenWidth() : headlessScreenWidth;
}

int Utility::Application::GetScreenHeight() {
  const auto* context = Platform::Render::GraphicsContext::Current();
  return context ? context->ScreenHeight() : headlessScreenHeight;
}

void Utility::Application::Quit() { Platform::Engine::Application::Quit(0); }

void Utility::Application::SetTargetFrameRate(int framesPerSecond) { detail::UtilityStore().targetFrameRate = framesPerSecond; }

int Utility::Application::TargetFrameRate() { return detail::UtilityStore().targetFrameRate; }

void Utility::Application::SetVSyncCount(int count) { detail::UtilityStore().vSyncCount = count; }

int Utility::Application::VSyncCount() { return detail::UtilityStore().vSyncCount; }

}  // namespace TambleEngine::GraphicalInterface
