// Language files, lookups and the current language.
#include "platform/ui/Localization.h"

#include "platform/ui/AsciiCase.h"

#include "platform/engine/Application.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Platform::UI {
namespace {

constexpr std::string_view kFallbackLanguage = "English";

// "English (Canada)", "English-CA" or "English_CA" without the region part.
std::string_view WithoutRegion(std::string_view name) {
  // The bracket form is tried first, so a dash or underscore inside the brackets does not set the
  // cut. "English-CA" is cut at position 7, leaving "English".
  std::size_t cut = name.find(" (");
  if (cut == std::string_view::npos) cut = name.find_first_of("-_");
  return cut == std::string_view::npos ? name : name.substr(0, cut);
}

}  // namespace

// The first call runs the lambda and so reads the folder; later calls return the same object, with
// whatever was added or switched since.
Localization& Localization::Instance() {
  static Localization instance = [] {
    Localization loaded;
    loaded.LoadFolder(DefaultFolder());
    return loaded;
  }();
  return instance;
}

std::filesystem::path Localization::DefaultFolder() {
  return Engine::Application::StreamingAssetsPath() / "localization";
}

Localization::LoadReport Localization::LoadFolder(const std::filesystem::path& folder) {
  LoadReport report;
  std::error_code error;
  // With an error code the check does not throw. A missing path or a plain file ends here, and
  // languages loaded before stay.
  if (!std::filesystem::is_directory(folder, error)) {
    report.errors.push_back("Platform.UI.Localization.LoadFolder: No language folder at " + folder.string() + ".");
    lastReport_ = report;
    ChooseDefaultLanguage();
    return report;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // The directory is listed in no specified order; sorting gives the report the same order on each
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    const std::string where = "Platform.UI.Localization.LoadFolder: " + file.filename().string();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Exceptions are off, so bad JSON comes back as a discarded value, tested below together with
    // a file that did not open.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || document.is_discarded() || !document.is_object()) {
      report.errors.push_back(where + " is not a JSON object of terms; the language was not loaded.");
      // Leaving before AddLanguage is what keeps the terms of an earlier load.
      continue;
    }
    std::map<std::string, std::string, std::less<>> terms;
    for (const auto& [term, value] : document.items()) {
      if (!value.is_string()) {
        report.errors.push_back(where + ": the term \"" + term + "\" has no text and was skipped.");
        continue;
      }
      terms.emplace(term, value.get<std::string>());
    }
    AddLanguage(name, std::move(terms));
    report.loaded.push_back(name);
  }
  lastReport_ = report;
  ChooseDefaultLanguage();
  return report;
}

void Localization::AddLanguage(const std::string& name, std::map<std::string, std::string, std::less<>> terms) {
  // A new name gets an entry that starts enabled. A known one has its terms replaced as a whole,
  // not merged, but keeps its enabled flag.
  Language& language = languages_[name];
  language.terms = std::move(terms);
  ChooseDefaultLanguage();
}

void Localization::ChooseDefaultLanguage() {
  // A choice made through SetCurrentLanguage outlives later loads. Without one the default is
  // worked out again after each load: with only French and German enabled it is French, and adding
  // English moves it to English. Listeners are not told of such a move.
  if (chosen_ && languages_.contains(current_)) return;
  const auto english = languages_.find(kFallbackLanguage);
  if (english != languages_.end()) {
    current_ = english->first;
  } else {
    const auto first = std::find_if(languages_.begin(), languages_.end(), [](const auto& l) { return l.second.enabled; });
    current_ = first == languages_.end() ? std::string() : first->first;
  }
}

std::vector<std::string> Localization::Languages(bool includeDisabled) const {
  std::vector<std::string> names;
  for (const auto& [name, language] : languages_) {
    if (includeDisabled || language.enabled) names.push_back(name);
  }
  return names;
}

void Localization::SetLanguageEnabled(std::string_view name, bool enabled) {
  // Unknown names are ignored. Disabling the current language does not switch away from it;
  // lookups go on using its terms.
  if (const auto found = languages_.find(name); found != languages_.end()) found->second.enabled = enabled;
}

std::optional<std::string> Localization::FindLanguage(std::string_view name, bool allowRegionDrop) const {
  // An exact name that is disabled falls through, so a disabled "English (Canada)" can still
  // resolve to an enabled "English" when the region may be dropped.
  if (const auto exact = languages_.find(name); exact != languages_.end() && exact->second.enabled) {
    return exact->first;
  }
  if (!allowRegionDrop) return std::nullopt;
  // Both names lose their region, and the first enabled match in name order wins: "English-GB"
  // gives "English (Canada)" when that and "English (India)" are known.
  const std::string_view wanted = WithoutRegion(name);
  for (const auto& [known, language] : languages_) {
    if (language.enabled && EqualsIgnoreCase(WithoutRegion(known), wanted)) return known;
  }
  return std::nullopt;
}

bool Localization::HasLanguage(std::string_view name, bool allowRegionDrop) const {
  return FindLanguage(name, allowRegionDrop).has_value();
}

bool Localization::SetCurrentLanguage(std::string_view name) {
  const auto found = FindLanguage(name);
  if (!found) return false;
  // Set even when the language is already current, so that asking for the default pins it against
  // later loads.
  chosen_ = true;
  if (*found == current_) return true;
  current_ = *found;
  const std::string language = current_;  // a listener may switch again
  listeners_.Notify(language);
  return true;
}

std::optional<std::string> Localization::TryTranslate(std::string_view term) const {
  const auto language = languages_.find(current_);
  // Reached when there was no language to choose and current_ names no entry.
  if (language == languages_.end()) return std::nullopt;
  // The map's transparent comparison takes the string_view without building a string. An empty
  // text counts as found.
  const auto text = language->second.terms.find(term);
  if (text == language->second.terms.end()) return std::nullopt;
  return text->second;
}

std::string Localization::Translate(std::string_view term) const {
  return TryTranslate(term).value_or(std::string(term));
}

int Localization::AddLanguageChangedListener(LanguageChanged listener) { return listeners_.Add(std::move(listener)); }

// Ids are not handed out again, so removing one twice does nothing the second time.
void Localization::RemoveLanguageChangedListener(int id) { listeners_.Remove(id); }

}  // namespace Platform::UI
