// A scripted walk through the game's screens for headless checks
// (--ui-script FILE), and the state printed at the end (--print-state).
//
// The script is {"steps": [...]}, run in order once the main menu is up:
//   {"tap": NAME}       presses the shown button whose object is NAME
//   {"frames": N}       lets N frames pass
//   {"page": NAME}      waits (at most 600 frames) until NAME is the current page
//   {"goto": NAME}      goes to the page whose object is NAME
//   {"play": FILE}      plays the level that starts (going on from its
//                       loading screen) through the play page's on-screen
//                       buttons as the level input FILE says, until it is
//                       won; FILE is found as given, beside the script or
//                       among the shipped files; "seconds" (default 60) of
//                       play without a victory fail the script
// Every step but "frames" is followed by 20 frames, so moves settle. The
// printed line holds "pages" (every page that became current, in order),
// "dialogs" (the confirm dialogs shown at the end), "tab" and "previousTab",
// "currencies" (the player's GOLD and GEM) once the currencies are up and,
// once the story page was shown, "story" {"chapter", "beaten"}.
#pragma once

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
  bool Finished() const { return failed || next >= steps.size(); }
  bool Failed() const { return failed; }
  // The one line of --print-state.
  std::string StateLine() const;

private:
  void RecordPage();
  bool RunStep(const nlohmann::json& step);
  // One frame of a "play" step; true once the level is won.
  bool PlayStep(const nlohmann::json& step);

  std::vector<nlohmann::json> steps;
  std::filesystem::path folder;
  std::unique_ptr<TambleEngine::GraphicalInterface::OnScreenPlayInput> playing;
  bool playStarted = false;
  std::size_t next = 0;
  int waitFrames = 0;
  int pageWaitFrames = 0;
  bool started = false;
  bool failed = false;
  std::string lastPage;
  std::vector<std::string> pages;
  std::vector<std::string> errors;
  // The further keys of the state line the script asks for: "mailbox", "currencies".
  std::vector<std::string> extraState;
};
