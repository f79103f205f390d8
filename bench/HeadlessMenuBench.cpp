// The game as CI and the scripted roads run it: `tamble --headless` on a
// fresh data folder, showing the main menu under a fixed frame time.
//  - BM_BareContext: a bare SDL2 + GL ES 3 context (offscreen driver)
//    clearing and swapping 600 frames: the floor any start-up and frame
//    loop stands on. Swapping an offscreen surface submits nothing, so its
//    clears are never rasterised; BM_BareWindow does the same through the
//    game's window class, whose present submits each frame as the game's
//    frames are.
//  - BM_GameColdStart: the game from process start through 600 menu frames,
//    with the time from process start to its main menu's scene line.
//  - BM_MenuFrames: the game's peak resident memory after 300 and after
//    3000 menu frames; a frame loop that keeps its memory peaks alike.
// Each run is a child process, timed by the wall clock and by its processor
// time (which a loaded machine inflates less); the ratios between the game
// and the bare context, and between the two memory peaks, are printed at
// the end. A child run of this program with `--bare-context N` or
// `--bare-window N` is the bare context itself. The game is the `tamble`
// beside this program.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "platform/engine/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kColdStartFrames = 600;
constexpr int kShortFrames = 300;
constexpr int kLongFrames = 3000;
constexpr const char* kMenuLine = "LoadAsyncScene (MAINMENU)";

struct ChildRun {
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user and system, the child's threads together
  double peakMegabytes = 0;
  std::optional<double> lineSeconds;  // process start to the awaited line
  int status = -1;
};

std::filesystem::path Beside(const char* name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// Runs the program with its arguments headless, reading its output for the
// awaited line; the output itself is dropped.
ChildRun Run(const std::vector<std::string>& command, const char* awaited) {
  ChildRun result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string pending;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    if (result.lineSeconds || !awaited) continue;
    pending.append(buffer, static_cast<std::size_t>(got));
    if (pending.find(awaited) != std::string::npos) {
      result.lineSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else if (pending.size() > 4096) {
      pending.erase(0, pending.size() - 256);
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

ChildRun RunGame(int frames, const char* awaited) {
  char folder[] = "/tmp/tamble-menu-bench-XXXXXX";
  if (!mkdtemp(folder)) return {};
  const ChildRun run = Run({Beside("tamble").string(), "--headless", "--frames", std::to_string(frames), "--frame-time",
                            "0.0166", "--data-dir", folder},
                           awaited);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return run;
}

// Every run of a benchmark, by its name, for the summary.
std::map<std::string, std::vector<ChildRun>>& Runs() {
  static std::map<std::string, std::vector<ChildRun>> runs;
  return runs;
}

void Report(benchmark::State& state, const std::string& key, const ChildRun& run) {
  if (run.status != 0) state.SkipWithError(("the child run ended with status " + std::to_string(run.status)).c_str());
  state.SetIterationTime(run.wallSeconds);
  state.counters["cpu_s"] = run.cpuSeconds;
  state.counters["peak_MB"] = run.peakMegabytes;
  if (run.lineSeconds) state.counters["menu_s"] = *run.lineSeconds;
  Runs()[key].push_back(run);
}

void BM_BareContext(benchmark::State& state) {
  for (auto _ : state) {
    Report(
        state, "bare",
        Run({Beside("bench_HeadlessMenuBench").string(), "--bare-context", std::to_string(kColdStartFrames)}, nullptr));
  }
}

void BM_BareWindow(benchmark::State& state) {
  for (auto _ : state) {
    Report(
        state, "window",
        Run({Beside("bench_HeadlessMenuBench").string(), "--bare-window", std::to_string(kColdStartFrames)}, nullptr));
  }
}

void BM_GameColdStart(benchmark::State& state) {
  for (auto _ : state) Report(state, "game", RunGame(kColdStartFrames, kMenuLine));
}

void BM_MenuFrames(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) Report(state, "frames" + std::to_string(frames), RunGame(frames, nullptr));
}

// The child: a context made, then frames cleared and swapped.
int BareContext(int frames) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  for (int i = 0; i < frames; ++i) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

int BareWindow(int frames) {
  auto window = Platform::Engine::Window::Open("bare", 1280, 720);
  if (!window) return 1;
  for (int i = 0; i < frames; ++i) {
    window->PollEvents();
    window->Clear(0.2f, 0.3f, 0.4f);
    window->Present();
  }
  return 0;
}

int Repetitions() {
  const char* set = std::getenv("MENU_BENCH_REPETITIONS");
  const int count = set != nullptr ? std::atoi(set) : 0;
  return count > 0 ? count : 5;
}

BENCHMARK(BM_BareContext)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions());
BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions());
BENCHMARK(BM_GameColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Repetitions());
BENCHMARK(BM_MenuFrames)
    ->Arg(kShortFrames)
    ->Arg(kLongFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

template <class Field>
std::vector<double> Each(const std::vector<ChildRun>& runs, Field field) {
  std::vector<double> values;
  for (const ChildRun& run : runs) {
    if (const std::optional<double> value = field(run)) values.push_back(*value);
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-context") == 0) return BareContext(std::atoi(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindow(std::atoi(argv[2]));
  // Interleaved, so that the machine's load hits the game and its floor alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto& runs = Runs();
  const auto wall = [](const ChildRun& r) { return std::optional<double>(r.wallSeconds); };
  const auto cpu = [](const ChildRun& r) { return std::optional<double>(r.cpuSeconds); };
  const auto menu = [](const ChildRun& r) { return r.lineSeconds; };
  if (runs.count("bare") && runs.count("game")) {
    const double bareWall = Median(Each(runs.at("bare"), wall));
    const double bareCpu = Median(Each(runs.at("bare"), cpu));
    const double gameWall = Median(Each(runs.at("game"), wall));
    const double gameCpu = Median(Each(runs.at("game"), cpu));
    const double gameMenu = Median(Each(runs.at("game"), menu));
    std::printf("\nMedians of the repetitions, %d frames each\n", kColdStartFrames);
    std::printf("  bare context       wall %8.1f ms   cpu %8.1f ms\n", bareWall * 1e3, bareCpu * 1e3);
    if (runs.count("window")) {
      const double windowWall = Median(Each(runs.at("window"), wall));
      std::printf("  bare, submitted    wall %8.1f ms   cpu %8.1f ms   (the game's window class)\n", windowWall * 1e3,
                  Median(Each(runs.at("window"), cpu)) * 1e3);
    }
    std::printf("  game cold start    wall %8.1f ms   cpu %8.1f ms   ratio wall %.2f, cpu %.2f (aim: at most 5)\n",
                gameWall * 1e3, gameCpu * 1e3, gameWall / bareWall, gameCpu / bareCpu);
    std::printf(
        "  game to main menu  wall %8.1f ms                   ratio to the bare context's run %.2f (aim: at "
        "most 2)\n",
        gameMenu * 1e3, gameMenu / bareWall);
  }
  const std::string shortKey = "frames" + std::to_string(kShortFrames);
  const std::string longKey = "frames" + std::to_string(kLongFrames);
  if (runs.count(shortKey) && runs.count(longKey)) {
    const double shortPeak = runs.at(shortKey).front().peakMegabytes;
    const double longPeak = runs.at(longKey).front().peakMegabytes;
    std::printf("\nPeak resident memory: %d frames %.1f MB, %d frames %.1f MB, ratio %.3f (aim: at most 1.10)\n",
                kShortFrames, shortPeak, kLongFrames, longPeak, longPeak / shortPeak);
  }
  return 0;
}
