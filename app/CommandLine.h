// The program's command line: what each flag asks for, checked as a whole.
//
//   tamble [--headless] [--data-dir DIR] [--cloud-config FILE] [--cloud-dir DIR]
//          [--frames N] [--frame-time S] [--screenshot FILE]
//   tamble --play LEVEL [--seconds S] [--input FILE] [--data-dir DIR]
//   tamble --play LEVEL --play-page [--headless] [--seconds S] [--input FILE] [--then NAME]...
//   tamble --headless --check-catalog [FILE]
//   tamble --publish LEVEL --name TEXT [--data-dir DIR] [--cloud-dir DIR]
//   tamble --headless --check-flows [FILE...]
//   tamble --play-online UUID [--input FILE] [--seconds S] [--like] [--data-dir DIR] [--cloud-dir DIR]
//
// --frames N runs N frames and quits; --frame-time S gives every frame S
// seconds on a manual clock (deterministic runs, no waiting); --screenshot
// FILE writes the last frame as a PNG (headless too: SDL's offscreen driver
// gives a GL context without a display). --play plays a stored level
// headless under the fixed tick for S seconds (default 10) with the scripted
// input of FILE and prints one JSON line with the outcome (see
// simulation/Runner/LevelRunner.h). --cloud-config names the cloud settings
// file (else "cloud.json" in the data folder) and --cloud-dir the embedded
// cloud's folder (else $TAMBLE_CLOUD_DIR, else "cloud" in the data folder).
// --play-page plays the level through the game's play page instead, after
// the start-up to the main menu: headless with --headless or without a
// display, else in the window, where the keyboard and the mouse play too
// (see play_screen/PlayPageRunner.h); each --then NAME queues a shipped
// level or one of the player's projects to play after it.
// --browse ORDER signs the player in on the embedded cloud and prints page
// 0 of that level list (CREATION_DATE, LIKES, HOTNESS, MINE, RANDOMHOT) as
// one JSON line of rows: "uuid", "name", "creatorUsername", "likes",
// "plays", "wins", "md5"; status 0 once the list arrived.
// --play-online plays a published level from the cloud and submits the run
// to its board (see app/OnlineRunner.h).
// --state-file FILE keeps FILE up to date with the screen's state while the
// game runs: pages, dialogs and where each shown button and text is drawn
// (see app/StateFile.h), for roads that drive the window with real pointer
// and key events. --window-size WxH opens the window at that size.
// --check-catalog loads the shipped item catalog (or FILE), builds every
// item and prints one JSON line: "records", "version", "tags" (records per
// tag) and "dropped"; the exit status is 0 only when nothing was dropped.
// --publish signs the player in on the embedded cloud, loads the stored
// level as a classic project named TEXT with a 512 x 256 thumbnail drawn
// headless, publishes it and prints one JSON line: "uuid", "md5" and
// "passedModeration" (with "error" after a failure); status 0 once passed.
// --check-flows loads every shipped tutorial flow (or the FILEs) with its
// scene, lists per flow, state and action the self-check texts and the load
// problems (an action calling a tutorial service the game leaves on its
// default is one), and prints one JSON line "flows", "actions", "problems",
// "unimplemented" (those services) last; the exit status is 0 only when
// there is no problem.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/EditRunner.h"
#include "app/OnlineRunner.h"
#include "online/OnlineSetup.h"
#include "photo/camera/PhotoDevices.h"
#include "simulation/Runner/LevelRunner.h"

namespace TambleApp {

// Until start-up sets the frame pacing.
constexpr int defaultFrameRate = 60;

struct Options {
  bool headless = false;
  std::optional<std::string> openingLink;
  std::optional<std::string> dataDir;
  long long frames = -1;  // until quit
  std::optional<double> frameTime;
  std::optional<std::string> screenshot;
  // The editor tutorial counts as unfinished (a new classic map is the tutorial's FAKEMAP).
  bool editorTutorial = false;
  std::optional<TambleEngine::Play::Simulation::LevelRunner::Options> play;
  bool playPage = false;
  // --then: levels the play page plays after the first, through the queue.
  std::vector<std::string> queued;
  bool playSeconds = false;
  // --check-catalog: the archive to check (empty: the shipped one).
  std::optional<std::string> checkCatalog;
  // --browse ORDER.
  std::optional<std::string> browse;
  // --publish LEVEL --name TEXT.
  std::optional<std::string> publish;
  // --play-online UUID [--input FILE] [--seconds S] [--like].
  std::optional<OnlineRunner::Options> playOnline;
  std::string publishName;
  // --keep-project: the published level is also one of the player's projects.
  bool keepProject = false;
  // --check-flows: the flow files to check (none: the shipped ones).
  std::optional<std::vector<std::string>> checkFlows;
  TambleEngine::Network::OnlineOptions online;
  TambleEngine::GraphicalInterface::Editor::PhotoDevices::Options photo;
  // --edit LEVEL with its UI script and state print.
  std::optional<EditRunner::Options> edit;
  // --ui-script FILE and --print-state: the editor's with --edit, else the main menu's.
  std::optional<std::string> uiScript;
  bool printState = false;
  // --state-file FILE: the live state for roads that drive the window from outside.
  std::optional<std::string> stateFile;
  // --window-size WxH: the window's size (1280 x 720 unless told).
  int windowWidth = 1280;
  int windowHeight = 720;
  bool like = false;
  // --utc-now TIME: the UTC clock that the contests read.
  std::optional<std::chrono::system_clock::time_point> utcNow;
};

// None when a flag is unknown, lacks its value or does not go with the others.
std::optional<Options> ParseArguments(int argc, char** argv);
// The usage lines, on stderr.
void Usage();

}  // namespace TambleApp
