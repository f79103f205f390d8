// The tamble program: sets up the engine core and the log, registers the
// game's scenes and loads the start-up scene, then runs the frame loop in a
// window, or headless without a display or with --headless. Everything else
// starts from the scenes.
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

#include "editor/workspace/EditorSection.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/MinimalErrorDialog.h"
#include "front_end/hub/MainMenuSection.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Window.h"
#include "platform/engine/World.h"
#include "shell/SceneHandler.h"
#include "shell/Scenes.h"
#include "shell/UtilityApplication.h"

namespace {

using namespace Platform::Engine;
using TambleEngine::Debug;

// Until start-up sets the frame pacing.
constexpr int defaultFrameRate = 60;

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

void RegisterScenes() {
  using namespace TambleEngine::GraphicalInterface;
  using Index = SceneHandler::SceneIndex;
  using Type = GraphicalInterfaceManager::SectionType;
  Scenes::RegisterPersistentHost();
  Scenes::RegisterStartupScenes();
  Scenes::RegisterSectionScene<MainMenu::MainMenuSection>(Index::MAINMENU, "MAINMENU", Type::MAINMENU);
  Scenes::RegisterSectionScene<Editor::EditorSection>(Index::EDIT, "EDIT", Type::EDITOR);
}

double FrameBudgetSeconds() {
  const int rate = TambleEngine::GraphicalInterface::Utility::Application::TargetFrameRate();
  return 1.0 / (rate > 0 ? rate : defaultFrameRate);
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

  Debug::Initialize();
  // The engine-backed data types and the level scripts' interpreter, before any level loads.
  TambleEngine::DataType::Native::GameObject::Register();
  TambleEngine::DataType::Scripting::Lua::ScriptFactory::Register();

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

  RegisterScenes();
  SceneManager::LoadScene(static_cast<int>(TambleEngine::GraphicalInterface::SceneHandler::SceneIndex::STARTUP));
  Debug::Log(std::string("tamble: Running ") +
             (onScreen ? "in a window (" + window->DriverName() + ")" : window ? "headless (offscreen GL context)" : "headless") +
             ".");

  using SteadyClock = std::chrono::steady_clock;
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
    if (!options->frameTime) {
      std::this_thread::sleep_until(start + std::chrono::duration_cast<SteadyClock::duration>(
                                                std::chrono::duration<double>(FrameBudgetSeconds())));
    }
  }

  FrameDriver::NotifyApplicationQuit();
  Debug::Log("tamble: Stopped after " + std::to_string(frame) + " frames.");
  Routines::StopAll();
  World::DestroyAll();
  window.reset();
  return Application::ExitCode();
}
