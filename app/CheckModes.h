// The program's checks of shipped content (--check-catalog, --check-flows):
// each loads what it checks, prints what it finds and one JSON line last,
// and answers 0 only when nothing was found.
#pragma once

#include <string>
#include <vector>

namespace TambleApp {

// The item catalog archive (empty: the shipped one).
int CheckCatalog(const std::string& file);
// The tutorial flow files (none: the shipped ones).
int CheckFlows(const std::vector<std::string>& files);

}  // namespace TambleApp
