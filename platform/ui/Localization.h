// The localisation package: texts looked up by term at display time from one
// JSON file per language (assets/localization/<Language>.json, an object of
// "term": "text"), the list of languages, the current language with change
// notifications, and the test whether a language is available.
//
// A term missing from the current language translates to the term itself, so
// an untranslated text shows its key instead of nothing. Main thread only.
#pragma once

#include "platform/ui/ListenerList.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

class Localization {
public:
  // Languages and problems of one load.
  struct LoadReport {
    std::vector<std::string> loaded;
    std::vector<std::string> errors;  // one sentence per broken file or entry
  };

  using LanguageChanged = std::function<void(const std::string& language)>;

  Localization() = default;

  // The process-wide package, loaded from the shipped folder on first use;
  // its load problems are kept in LastLoadReport for start-up to log.
  static Localization& Instance();
  static std::filesystem::path DefaultFolder();

  // Reads every *.json in the folder; the file name without extension is the
  // language's name. A broken file is reported and keeps what an earlier
  // load of that language gave; broken entries are skipped one by one.
  LoadReport LoadFolder(const std::filesystem::path& folder);
  // Adds or replaces a language from terms in memory (tests, tools).
  void AddLanguage(const std::string& name, std::map<std::string, std::string, std::less<>> terms);
  const LoadReport& LastLoadReport() const { return lastReport_; }

  // Every language in name order; without `includeDisabled` only enabled ones.
  std::vector<std::string> Languages(bool includeDisabled = false) const;
  void SetLanguageEnabled(std::string_view name, bool enabled);
  // The language's name as known here: the exact name first, then, with
  // `allowRegionDrop`, the same language without its region in either name
  // ("English (Canada)" finds "English"); disabled languages never match.
  std::optional<std::string> FindLanguage(std::string_view name, bool allowRegionDrop = true) const;
  bool HasLanguage(std::string_view name, bool allowRegionDrop = true) const;

  // English when known, else the first language; empty when none is loaded.
  const std::string& CurrentLanguage() const { return current_; }
  // False (and nothing changes) when the language is unavailable. Listeners
  // run only on an actual change.
  bool SetCurrentLanguage(std::string_view name);

  std::string Translate(std::string_view term) const;
  std::optional<std::string> TryTranslate(std::string_view term) const;

  int AddLanguageChangedListener(LanguageChanged listener);
  void RemoveLanguageChangedListener(int id);

private:
  struct Language {
    std::map<std::string, std::string, std::less<>> terms;
    bool enabled = true;
  };

  void ChooseDefaultLanguage();

  std::map<std::string, Language, std::less<>> languages_;
  std::string current_;
  bool chosen_ = false;  // set by SetCurrentLanguage; until then the default follows what is loaded
  LoadReport lastReport_;
  ListenerList<const std::string&> listeners_;
};

}  // namespace Platform::UI
