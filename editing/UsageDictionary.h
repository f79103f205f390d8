// Which resources of a project a level uses: one entry per resource, kept in
// the order the resources were entered (the project's storage order), so
// that walking the dictionary visits the resources in that order.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level/Resource.h"

namespace TambleEngine::Edit {

class UsageDictionary {
public:
  using Entry = std::pair<Play::Resource*, bool>;

  // A resource not entered yet goes at the end; an entered one keeps its
  // place and takes the new value.
  void Enter(Play::Resource& resource, bool used);
  // False for a resource that was never entered.
  bool IsUsed(const Play::Resource& resource) const;
  bool Contains(const Play::Resource& resource) const { return positions.contains(&resource); }

  std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries.end(); }
  std::size_t size() const { return entries.size(); }

private:
  std::vector<Entry> entries;
  std::unordered_map<const Play::Resource*, std::size_t> positions;
};

}  // namespace TambleEngine::Edit
