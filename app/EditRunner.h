// The editor run of the program's tooling (--edit LEVEL): once the game has
// started up to the main menu, the stored level opens in the editor scene
// as an advanced project; a UI script (--ui-script FILE) then drives the
// pages on a fixed frame clock, and --print-state prints one JSON line of
// what happened:
//
//   {"pages": [classes entered, in order], "dialogs": [texts shown],
//    "loading": [texts of the loading screens the script's steps began],
//    "reports": [{"page", "state"} of pages entered by "goto"],
//    "project": {"resources": [{"name", "type"}],
//                "behaviours": [{"name", "layers": [{"name", "scripts"}]}]}}
//
// Script: {"events": [...]}, each event one of
//   {"frames": n}                       runs n frames
//   {"goto": "<page class>"}            enters the first engaged page of that
//                                       class with a noting report callback;
//                                       "CreateBlueprint" first gets an empty
//                                       blueprint of the editing project;
//                                       with "resource": "<name>" the
//                                       behaviour page gets that behaviour,
//                                       as the library's edit button gives it
//   {"tap": {"ui": "a/b/c"}}            presses and releases at the object
//   {"drag": {"ui": "a/b/c", "by": [dx, dy]}}  drags it by screen pixels;
//                                       with "to": "d/e" instead of "by",
//                                       sideways first, then onto that object
//   {"screenshot": true}                takes the --screenshot here
// or the timed form, played in order: {"time": s, ...} in game seconds from
// the script's start or, with "page": "<class>", from when that page became
// current (waiting while it is not), and one of
//   "press": b, "at": P | "move": P | "release": b | "scroll": steps |
//   "tap": P | "type": "text" | "key": "<name>"
// with b the mouse button (0 or 1) and P [x, y] pixels, {"world": [x, y]}
// or {"ui": "<class>/<field>"}: the centre of that field's widget on the
// page or scene component of that class (a missing or hidden one skips the
// event with a log line).
//
// "--edit new" opens a new advanced project of the data folder's store;
// "--edit tutorial --editor-tutorial" the Create tab's copy of the shipped
// tutorial project, on which the editor tutorial's flow runs.
// The state also holds "scene", "page", "mode", the open project's "name",
// "referenceName", "type", "points" and each instance's name, position,
// rotation and scale, the "selection", the "camera" and the "stored"
// projects' names, the "editorTutorial" state (NONE, STARTED or FINISHED)
// and the player's "progress" flags, and the "finishedPublishing" dialogs
// shown ({"type": "Normal" or "Fake", "name"}) and the "flows"' states.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace TambleApp {

class EditRunner {
public:
  struct Options {
    std::string level;
    // With level "new": a new classic project (--edit-new classic) instead
    // of an advanced one.
    bool classic = false;
    // --editor-tutorial: the editor tutorial's state is STARTED once the
    // main menu is up, so that its flow runs in the editor.
    bool editorTutorial = false;
    std::optional<std::string> uiScript;
    bool printState = false;
    // Frames to run in all once the script has played; none: stop with it.
    long long frames = -1;
  };
  static constexpr const char* newProject = "new";
  // --edit tutorial (with --editor-tutorial): the Create tab's copy of the
  // shipped tutorial project.
  static constexpr const char* tutorialProject = "tutorial";
  using FrameStep = std::function<void()>;
  using Screenshot = std::function<void()>;

  static constexpr int startUpFrames = 3000;

  EditRunner(FrameStep initialStep, Screenshot initialScreenshot)
      : step(std::move(initialStep)), screenshot(std::move(initialScreenshot)) {}

  // 0 once the script ran, 1 on an error (reported on stderr).
  int Main(const Options& options);

private:
  static void LeaveEditor();
  FrameStep step;
  Screenshot screenshot;
};

}  // namespace TambleApp
