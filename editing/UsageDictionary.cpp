/*
 * Pairs a vector that keeps the order of entry with a map from resource to index, which stays
 * valid because entries are appended and never removed.
 */
#include "editing/UsageDictionary.h"

namespace TambleEngine::Edit {

void UsageDictionary::Enter(Play::Resource& resource, bool used) {
  const auto [found, added] = positions.try_emplace(&resource, entries.size());
  if (added) {
    entries.emplace_back(&resource, used);
  } else {
    entries[found->second].second = used;
  }
}

bool UsageDictionary::IsUsed(const Play::Resource& resource) const {
  const auto found = positions.find(&resource);
  return found != positions.end() && entries[found->second].second;
}

}  // namespace TambleEngine::Edit
