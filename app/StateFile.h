// The game's live state for roads that drive a real window from outside
// (--state-file FILE): every few frames FILE is replaced whole with one JSON
// object, so a reader never sees half of it. It holds the keys of the
// --print-state line, "frame", "window" [w, h], "page" (the current page's
// object name), "flows" (the running tutorial flows' states), "editor" while
// a project is open, and where things are drawn, in window pixels with the
// origin at the top left:
//   "buttons": [{"name", "path", "rect": [x, y, w, h], "interactable",
//                "reachable"}] for every shown button, where "reachable"
//              says that a press at the rect's centre lands on it;
//   "labels":  [{"name", "path", "text", "rect"}] for every shown text;
//   "instances": [{"name", "screen": [x, y]}] for the open project's main
//              scene, where the editor's world camera draws them.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

class UiScript;

namespace TambleApp {

class StateFile {
public:
  explicit StateFile(std::filesystem::path path) : path_(std::move(path)) {}

  // After each frame; writes every few frames and on the first.
  void AfterFrame(const UiScript* script, long long frame);
  // Writes now, whatever the frame (at the end of a run).
  void Write(const UiScript* script, long long frame) const;

  // Where the shown buttons and labels are drawn (the "buttons", "labels"
  // and "instances" keys above), added to `state`.
  static void AddScreenState(nlohmann::ordered_json& state);

private:
  std::filesystem::path path_;
};

}  // namespace TambleApp
