/*
 * Turns the argument list into one Options value, or into none when something does not fit. A loop
 * reads the flags in whatever order they come; the checks after it settle which modes go together
 * and pass shared values on to the mode that uses them. Play settings gather in a local first,
 * because --seconds and --input may come before the flag that says who needs them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/device/SocialLinkSdk.h"

namespace TambleApp {

namespace {

// "2096-12-15T00:00:00Z" (the "Z" may be left out) as UTC; none for other text.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
  std::tm parts{};
  std::istringstream stream(text);
  stream >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
  if (stream.fail()) return std::nullopt;
  std::string rest;
  // The rest stays empty when the text ends after the seconds. An offset such as "+01:00" lands in
  // it and is refused.
  stream >> rest;
  if (!rest.empty() && rest != "Z") return std::nullopt;
  // timegm reads the fields as UTC, where mktime would apply the machine's own time zone.
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" leaves the end short of the text's end and fails, as do empty text and a value too large
// for the type.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// A flag that needs a value matches only when another argument follows, so one left at the end
// falls through to the last branch and is refused.
std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  TambleEngine::Play::Simulation::LevelRunner::Options play;
  bool playOption = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--play-page") {
      options.playPage = true;
      playOption = true;
    } else if (arg == "--check-catalog") {
      // The file is optional. In "--check-catalog --headless" the next argument is a flag, so it
      // is left for the next round and an empty string is stored, which still marks the check as
      // asked for.
      const bool hasFile = hasValue && !std::string_view(argv[i + 1]).starts_with("--");
      options.checkCatalog = hasFile ? std::string(argv[++i]) : std::string();
    } else if (arg == "--check-flows") {
      // An empty list is set first, so the flag without files still differs from no flag at all.
      options.checkFlows.emplace();
      while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) options.checkFlows->push_back(argv[++i]);
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--cloud-config" && hasValue) {
      options.online.cloudConfig = argv[++i];
    } else if (arg == "--cloud-dir" && hasValue) {
      options.online.cloudDir = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      // Negative counts are refused, which keeps the default of -1 free to mean "until quit".
      if (!ParseNumber(argv[++i], options.frames) || options.frames < 0) return std::nullopt;
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (arg == "--utc-now" && hasValue) {
      options.utcNow = ParseUtc(argv[++i]);
      if (!options.utcNow) return std::nullopt;
    } else if (arg == "--frame-time" && hasValue) {
      double seconds = 0;
      // Written as !(seconds > 0) so that NaN, which from_chars can produce, is refused as well.
      if (!ParseNumber(argv[++i], seconds) || !(seconds > 0) || seconds > 10) return std::nullopt;
      options.frameTime = seconds;
    } else if (arg == "--play" && hasValue) {
      play.level = argv[++i];
      // This copy only marks the mode. The one made after the loop brings in --seconds and --input
      // given later.
      options.play = play;
    } else if (arg == "--play-online" && hasValue) {
      options.playOnline.emplace().uuid = argv[++i];
    } else if (arg == "--like") {
      options.like = true;
    } else if (arg == "--browse" && hasValue) {
      options.browse = argv[++i];
    } else if (arg == "--publish" && hasValue) {
      options.publish = argv[++i];
    } else if (arg == "--name" && hasValue) {
      options.publishName = argv[++i];
    } else if (arg == "--keep-project") {
      options.keepProject = true;
    } else if (arg == "--seconds" && hasValue) {
      if (!ParseNumber(argv[++i], play.seconds) || !(play.seconds >= 0) || play.seconds > 86400) return std::nullopt;
      playOption = true;
      options.playSeconds = true;
    } else if (arg == "--camera" && hasValue) {
      options.photo.camera = argv[++i];
    } else if (arg == "--no-camera") {
      options.photo.noCamera = true;
    } else if (arg == "--pictures" && hasValue) {
      options.photo.pictures = argv[++i];
    } else if (arg == "--then" && hasValue) {
      options.queued.push_back(argv[++i]);
    } else if (arg == "--edit" && hasValue) {
      if (!options.edit) options.edit.emplace();
      options.edit->level = argv[++i];
    } else if (arg == "--editor-tutorial") {
      options.editorTutorial = true;
    } else if (arg == "--edit-new" && hasValue) {
      const std::string type = argv[++i];
      if (type != "classic" && type != "advanced") return std::nullopt;
      if (!options.edit) options.edit.emplace();
      options.edit->level = EditRunner::newProject;
      options.edit->classic = type == "classic";
    } else if (arg == "--ui-script" && hasValue) {
      options.uiScript = argv[++i];
    } else if (arg == "--state-file" && hasValue) {
      options.stateFile = argv[++i];
    } else if (arg == "--window-size" && hasValue) {
      const std::string_view size = argv[++i];
      // Splits at the first "x": "1280x720" gives 1280 and 720, while "1280x720x2" fails because
      // "720x2" is not a whole number text.
      const std::size_t cross = size.find('x');
      if (cross == std::string_view::npos || !ParseNumber(size.substr(0, cross), options.windowWidth) ||
          !ParseNumber(size.substr(cross + 1), options.windowHeight) || options.windowWidth < 320 ||
          options.windowHeight < 240)
        return std::nullopt;
    } else if (arg == "--print-state") {
      options.printState = true;
    } else if (arg == "--input" && hasValue) {
      play.input = argv[++i];
      playOption = true;
    } else if (arg.starts_with(Platform::Device::DesktopSocialLinkSdk::linkPrefix)) {
      options.openingLink = std::string(arg);  // a shared level's link the game was opened with
    } else {
      return std::nullopt;
    }
  }
  // The online run borrows --seconds and --input from the shared play settings and needs no
  // window. --like is refused without it.
  if (options.playOnline) {
    if (options.play || options.publish || options.browse) return std::nullopt;
    options.playOnline->seconds = play.seconds;
    options.playOnline->input = play.input;
    options.playOnline->like = options.like;
    options.headless = true;
  } else if (options.like) {
    return std::nullopt;
  }
  // A play option without a level to play is refused rather than ignored.
  if (playOption && !options.play && !options.playOnline) return std::nullopt;
  if (options.publish) {
    if (options.publishName.empty() || options.play) return std::nullopt;
    options.headless = true;
  } else if (options.keepProject) {
    return std::nullopt;
  }
  if (!options.queued.empty() && !options.playPage) return std::nullopt;
  if (options.edit) {
    // The script and the print flag are moved, not copied, so the editor has them and the main
    // menu's own fields are empty again.
    options.edit->uiScript = std::exchange(options.uiScript, std::nullopt);
    options.edit->printState = std::exchange(options.printState, false);
    options.edit->frames = options.frames;
    options.edit->editorTutorial = options.editorTutorial;
  }
  if (options.edit && (options.edit->level.empty() || options.play)) return std::nullopt;
  if (options.play) {
    // By now play holds the options whatever their order, so "--seconds 5 --play A" and "--play A
    // --seconds 5" come out alike.
    options.play = play;
    // The play page may open in the window; the plain runner is always headless.
    if (!options.playPage) options.headless = true;
  }
  return options;
}

void Usage() {
  std::fprintf(
      stderr,
      "usage: tamble [--headless] [--data-dir DIR] [--cloud-config FILE] [--cloud-dir DIR] [--frames N] "
      "[--frame-time SECONDS] [--screenshot FILE]\n"
      "       [--ui-script FILE] [--print-state] [--state-file FILE] [--window-size WxH]\n"
      "       [--utc-now 2096-12-15T00:00:00Z]\n"
      "       [--camera FILE|/dev/videoN | --no-camera] [--pictures DIR]\n"
      "       tamble --play LEVEL [--play-page [--then NAME]...] [--seconds S] [--input FILE] [--data-dir DIR]\n"
      "       tamble --headless --check-catalog [FILE]\n"
      "       tamble --publish LEVEL --name TEXT [--keep-project] [--data-dir DIR] [--cloud-dir DIR]\n"
      "       tamble --edit LEVEL|new [--ui-script FILE] [--print-state] [--pictures DIR] [--headless]\n"
      "       tamble --edit-new classic|advanced [--editor-tutorial] [--ui-script FILE] [--print-state] [--headless]\n"
      "       tamble --headless --check-flows [FILE...]\n"
      "       tamble --browse ORDER [--data-dir DIR] [--cloud-dir DIR]\n"
      "       tamble --play-online UUID [--input FILE] [--seconds S] [--like] [--data-dir DIR] [--cloud-dir DIR]\n");
}

}  // namespace TambleApp
