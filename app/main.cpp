// The tamble program: sets up the engine core and the foundation services,
// then runs the frame loop in a window, or headless without a display or
// with --headless.
//
//   tamble [--headless] [--data-dir DIR] [--frames N] [--frame-time S]
//
// --frames N runs N frames and quits; --frame-time S gives every frame S
// seconds on a manual clock (deterministic runs, no waiting).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/LocalOnlineServices.h"
#include "foundation/MinimalErrorDialog.h"
#include "foundation/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Window.h"
#include "platform/engine/World.h"

namespace {

using namespace Platform::Engine;
using TambleEngine::Debug;

constexpr double targetFrameRate = 60.0;
constexpr double fixedStep = 0.02;

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  long long frames = -1;  // until quit
  std::optional<double> frameTime;
};

void Usage() {
  std::fprintf(stderr, "usage: tamble [--headless] [--data-dir DIR] [--frames N] [--frame-time SECONDS]\n");
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ParseNumber(argv[++i], options.frames) || options.frames < 0) return std::nullopt;
    } else if (arg == "--frame-time" && hasValue) {
      double seconds = 0;
      if (!ParseNumber(argv[++i], seconds) || !(seconds > 0) || seconds > 10) return std::nullopt;
      options.frameTime = seconds;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseArguments(argc, argv);
  if (!options) {
    Usage();
    return 2;
  }
  if (options->dataDir) Application::SetPersistentDataPath(*options->dataDir);
  Application::MarkMainThread();
  if (options->frameTime) Clock::UseManualClock(true);

  // Frame pacing for the whole run: at most one fixed step per frame, so a
  // slow machine plays slower instead of catching up.
  Clock::SetFixedDeltaTime(fixedStep);
  Clock::SetMaximumDeltaTime(std::max(1.0 / targetFrameRate, fixedStep));

  Debug::Initialize();
  TambleEngine::PlayerPrefs::Initialize();
  TambleEngine::DataType::Native::GameObject::Register();
  auto online = std::make_unique<TambleEngine::LocalOnlineServices>();
  online->SignInAsGuest();
  TambleEngine::OnlineServices::Install(std::move(online));

  std::unique_ptr<Window> window;
  if (!options->headless) {
    std::string reason;
    window = Window::Open("Tamble", 1280, 720, &reason);
    if (!window) Debug::Log("tamble: No display (" + reason + "), running headless.");
  }
  // SDL falls back to its offscreen driver without a display: a GL context
  // but nobody to see it or to confirm a dialog.
  const bool onScreen = window && window->DriverName() != "offscreen" && window->DriverName() != "dummy";
  auto dialogs = std::make_unique<TambleEngine::ErrorHandler::MinimalErrorDialogFactory>(!onScreen);
  auto* errorDialogs = dialogs.get();
  TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(dialogs));
  if (window) {
    FrameDriver::SetRenderHook([&window] {
      // Dark red while the error dialog is up, until the renderer draws one.
      const bool fatal = TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred();
      window->Clear(fatal ? 0.35f : 0.08f, 0.08f, 0.1f);
      window->Present();
    });
  }

  if (SceneManager::HasScene(0)) SceneManager::LoadScene(0);
  Debug::Log(std::string("tamble: Running ") +
             (onScreen ? "in a window (" + window->DriverName() + ")" : window ? "headless (offscreen GL context)" : "headless") +
             ".");

  using SteadyClock = std::chrono::steady_clock;
  const auto frameBudget = std::chrono::duration<double>(1.0 / targetFrameRate);
  auto last = SteadyClock::now();
  long long frame = 0;
  while (!Application::IsQuitRequested() && (options->frames < 0 || frame < options->frames)) {
    const auto start = SteadyClock::now();
    if (window) {
      window->PollEvents();
      if (window->TakeConfirm()) {
        if (auto dialog = errorDialogs->OpenDialog(); dialog && dialog->IsConfirmOffered()) dialog->Confirm();
      }
    }
    const double seconds = options->frameTime ? *options->frameTime : std::chrono::duration<double>(start - last).count();
    last = start;
    FrameDriver::RunFrame(seconds);
    ++frame;
    if (!options->frameTime) std::this_thread::sleep_until(start + frameBudget);
  }

  FrameDriver::NotifyApplicationQuit();
  TambleEngine::PlayerPrefs::Update();
  Debug::Log("tamble: Stopped after " + std::to_string(frame) + " frames.");
  Routines::StopAll();
  World::DestroyAll();
  window.reset();
  return Application::ExitCode();
}
