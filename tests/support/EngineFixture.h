// A clean engine for each test: manual clock at zero with the game's frame
// pacing (fixed step 0.02 s, maximum frame step max(1/60, 0.02) s), and
// nothing left behind afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

class EngineFixture : public ::testing::Test {
protected:
  void SetUp() override {
    using namespace Platform::Engine;
    Application::MarkMainThread();
    Clock::UseManualClock(true);
    Clock::Reset();
    Clock::SetFixedDeltaTime(0.02);
    Clock::SetMaximumDeltaTime(std::max(1.0 / 60.0, 0.02));
    Application::ClearQuitRequest();
  }

  void TearDown() override {
    using namespace Platform::Engine;
    Routines::StopAll();
    World::DestroyAll();
    SceneManager::Reset();
    MainThreadDispatcher::RunPending();
    Application::ClearQuitRequest();
  }

  // Runs `count` frames of `seconds` each.
  static void Frames(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) Platform::Engine::FrameDriver::RunFrame(seconds);
  }
};
