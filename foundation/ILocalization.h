// What the foundation needs of the localisation package: its languages and
// the current one. The package itself comes with the UI layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TambleEngine::Utility {

class ILocalization {
public:
  virtual ~ILocalization() = default;
  // Every available language, in the package's order.
  virtual std::vector<std::string> GetAllLanguages() const = 0;
  // Whether the package has the language; a region suffix may be dropped
  // ("English (Canada)" finds "English") and disabled languages are skipped.
  virtual bool HasLanguage(std::string_view name) const = 0;
  virtual void SetCurrentLanguage(std::string_view name) = 0;
};

}  // namespace TambleEngine::Utility
