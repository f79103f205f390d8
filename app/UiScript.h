// A scripted walk through the game's screens for headless checks
// (--ui-script FILE), and the state printed at the end (--print-state).
//
// The script is {"steps": [...]}, run in order once the main menu is up:
//   {"tap": NAME}       presses the shown button whose object is NAME;
//                       "PAGE/NAME" the one inside an object named PAGE
//   {"frames": N}       lets N frames pass
//   {"page": NAME}      waits (at most 600 frames) until NAME is the current page
//   {"goto": NAME}      goes to the page whose object is NAME, which reports
//                       back to the page the script was on
//   {"type": TEXT, "into": NAME} types TEXT into the shown text field NAME
//                       and ends the edit
//   {"note": "browser"} notes {"browser": the shown level browser's "order",
//                       "levels" and its "message" when it shows one} into
//                       "notes"; {"note": "viewer"} notes the viewed level
//                       as the state's "viewer" shows it
//   {"avatar": WHERE}   waits (at most 600 frames) until the story map shows
//                       its avatar ("shown") or the avatar stands on the node WHERE
//   {"note": NAME}      (another NAME) adds {"note": NAME, "editor": the editor's state of
//                       app/ScriptSteps.h, "projects": the stored projects}
//                       to the printed "notes"
//   the input steps of app/ScriptSteps.h ("press"/"at", "move", "release",
//   "scroll", "tap" at a point, "type", "key", "slide"), each run on its own
//   frame with no settling frames after it (a tap releases a frame later)
//   {"layout": SCREEN}  notes every drawn label that overflows its box, breaks
//                       a word, lies off screen or is covered by a later
//                       widget into the printed "layout" (a list, empty when
//                       all read whole), each with "screen": SCREEN
//   {"play": FILE}      plays the level that starts (going on from its
//                       loading screen) through the play page's on-screen
//                       buttons as the level input FILE says, until it is
//                       won; FILE is found as given, beside the script or
//                       among the shipped files; "seconds" (default 60) of
//                       play without a victory fail the script; with
//                       "stay": true the script goes on in the level still
//                       playing once those seconds passed (a defeat still
//                       fails), to see it mid-play
// Every step but "frames" is followed by 20 frames, so moves settle. The
// printed line holds "pages" (every page that became current, in order),
// "dialogs" (the confirm dialogs shown at the end), "tab" and "previousTab",
// "currencies" (the player's GOLD and GEM) once the currencies are up and,
// once the story page was shown, "story" {"chapter", "beaten"}. A script's
// "state": ["editor"] adds the editor's state of app/ScriptSteps.h while a
// project is open, "projects" the stored projects with their objects and
// "dialogTexts" the texts of every confirm dialog shown, in order, and
// "cards" the Create tab's project cards ("slot", "name") while it is shown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "play_screen/OnScreenPlayInput.h"

class UiScript {
public:
  // None, with the reason in `error`, when the file cannot be read.
  static std::unique_ptr<UiScript> Load(const std::string& path, std::string& error);
  // A runner with no steps: it only records the pages, for --print-state alone.
  UiScript() = default;

  // After each frame: records the current page and runs the script on.
  void AfterFrame();
  // Done once the last step ran and its frames, its settling or its tap's release passed.
  bool Finished() const { return failed || (next >= steps.size() && waitFrames == 0 && !pendingRelease); }
  bool Failed() const { return failed; }
  // The one line of --print-state.
  std::string StateLine() const;
  // The same state as JSON (also the base of --state-file).
  nlohmann::ordered_json State() const;

private:
  void RecordPage();
  void RecordDialogs();
  bool RunStep(const nlohmann::ordered_json& step);
  // One frame of a "play" step; true once the level is won.
  bool PlayStep(const nlohmann::ordered_json& step);

  std::vector<nlohmann::ordered_json> steps;
  // A tap's release, run after the frame that follows its press.
  std::function<void()> pendingRelease;
  std::filesystem::path folder;
  std::unique_ptr<TambleEngine::GraphicalInterface::OnScreenPlayInput> playing;
  std::size_t next = 0;
  int waitFrames = 0;
  int pageWaitFrames = 0;
  bool started = false;
  bool failed = false;
  std::string lastPage;
  std::vector<std::string> pages;
  std::vector<std::string> errors;
  // The further keys of the state line the script asks for: "mailbox", "editor", "projects", "dialogTexts", "cards".
  std::vector<std::string> extraState;
  std::vector<std::string> dialogTexts;
  // The pages and editor states noted along the road.
  nlohmann::ordered_json notes = nlohmann::ordered_json::array();
  // The layout checks' findings, once a "layout" step ran.
  nlohmann::ordered_json layout;
  std::vector<const void*> seenDialogs;
};
