// --browse ORDER: signs the player in on the embedded cloud and prints page
// 0 of that level list (CREATION_DATE, LIKES, HOTNESS, MINE, RANDOMHOT) as
// one JSON line of rows; 0 once the list arrived.
#pragma once

#include "app/CommandLine.h"

namespace TambleApp {

int BrowseLevels(const Options& options);

}  // namespace TambleApp
