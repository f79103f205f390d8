/*
 * Times frames with a routine that wakes at each end of frame and adds one frame's length to one
 * of two summaries. Two registered hooks feed it through the shared State: one marks that a fixed
 * step ran, the other stores the time after a frame. Reset registers the hooks and starts the
 * routine, StopRecording ends it but keeps the sums, and Clear returns everything to its first
 * state.
 */
#include "online/StatisticsManager.h"

#include <cmath>
#include <sstream>

#include "editing/ProjectMetaData.h"
#include "level/Project.h"
#include "platform/engine/Clock.h"
#include "shell/utility/UtilityActions.h"

namespace {

using Actions = TambleEngine::GraphicalInterface::Utility::Actions;
using Platform::Engine::Clock;
using Platform::Engine::RoutineHandle;
using Platform::Engine::Routines;

struct State {
  const TambleEngine::GraphicalInterface::PlayingProject* project = nullptr;
  float frameEndTime = 0.0f;
  bool fixedUpdateFrame = false;
  RoutineHandle routine;
  StatisticsManager::PerfomanceMeasurement fixedUpdate;
  StatisticsManager::PerfomanceMeasurement update;
  bool recording = false;
  // Kept so that the same delegates are taken out again.
  TambleEngine::GraphicalInterface::Utility::ActionDelegate fixedStepHook;
  TambleEngine::GraphicalInterface::Utility::ActionDelegate afterFrameHook;
};

State& Stats() {
  static State state;
  return state;
}

}  // namespace

// Frames of 0.02 and 0.18 seconds total 0.2 over 2 frames, an average of 0.1, so the text gives 10
// FPS and one drop.
std::string StatisticsManager::PerfomanceMeasurement::ToString() const {
  std::ostringstream text;
  text << "FPS: " << 1.0f / (TotalFrameTime / FramesRecorded) << "; Frames dropped: " << FrameDrops;
  return text.str();
}

void StatisticsManager::PerfomanceMeasurement::Reset() { *this = {}; }

void StatisticsManager::PerfomanceMeasurement::RecordFrame(float frameTime) {
  TotalFrameTime += frameTime;
  FramesRecorded += 1.0f;
  if (frameTime > dropThreshold) ++FrameDrops;
}

// The stored delegate doubles as the sign that both hooks are registered, so repeated calls add no
// second pair.
void StatisticsManager::EnsureHooks() {
  auto& state = Stats();
  if (state.fixedStepHook) return;
  state.fixedStepHook = [] { Stats().fixedUpdateFrame = true; };
  state.afterFrameHook = [] { Stats().frameEndTime = static_cast<float>(Clock::RealtimeSinceStartup()); };
  Actions::RegisterAction(Actions::VoidActionType::FixedStep, state.fixedStepHook, true);
  Actions::RegisterAction(Actions::VoidActionType::AfterFrame, state.afterFrameHook, true);
}

Platform::Engine::Routine StatisticsManager::Measure() {
  auto& state = Stats();
  float frameStart = static_cast<float>(Clock::RealtimeSinceStartup());
  // A fixed step from before the measuring must not decide the summary of the first frame.
  state.fixedUpdateFrame = false;
  while (true) {
    co_await Platform::Engine::EndOfFrame();
    auto& summary = state.fixedUpdateFrame ? state.fixedUpdate : state.update;
    summary.RecordFrame(state.frameEndTime - frameStart);
    frameStart = static_cast<float>(Clock::RealtimeSinceStartup());
    state.fixedUpdateFrame = false;
  }
}

void StatisticsManager::Reset(TambleEngine::GraphicalInterface::PlayingProject& project) {
  EnsureHooks();
  auto& state = Stats();
  if (state.project != &project) {
    state.project = &project;
    state.fixedUpdate.Reset();
    state.update.Reset();
  }
  // The old routine stops first, or two loops would record each frame twice. The new one takes a
  // fresh start time, so the length of a pause is not counted as a frame.
  state.routine.Stop();
  state.routine = Routines::Start(Measure());
  state.recording = true;
}

void StatisticsManager::StopRecording() {
  auto& state = Stats();
  state.routine.Stop();
  state.routine = {};
  state.recording = false;
}

bool StatisticsManager::Recording() { return Stats().recording; }

const StatisticsManager::PerfomanceMeasurement& StatisticsManager::FixedUpdatePerformanceMeasurement() {
  EnsureHooks();
  return Stats().fixedUpdate;
}

const StatisticsManager::PerfomanceMeasurement& StatisticsManager::UpdatePerformanceMeasurement() {
  EnsureHooks();
  return Stats().update;
}

std::string StatisticsManager::Name() {
  // A null project and one that is not a Play::Project both fail the cast and give an empty name.
  const auto* level = dynamic_cast<const TambleEngine::Play::Project*>(Stats().project);
  if (!level) return {};
  if (const auto metaData = level->GetProjectMetaData(false)) return metaData->name;
  return level->GetReferenceName();
}

void StatisticsManager::Clear() {
  StopRecording();
  auto& state = Stats();
  // The delegates must be unregistered before the state is replaced, which would lose them; the
  // empty hook afterwards lets EnsureHooks register again.
  if (state.fixedStepHook) {
    Actions::RegisterAction(Actions::VoidActionType::FixedStep, state.fixedStepHook, false);
    Actions::RegisterAction(Actions::VoidActionType::AfterFrame, state.afterFrameHook, false);
  }
  state = State{};
}
