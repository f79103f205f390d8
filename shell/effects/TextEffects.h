// The text work of the label effects, as plain functions on strings so that
// the effects only decide when to apply them. Lengths count characters
// (UTF-8 code points), never splitting one.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TambleEngine::GraphicalInterface::TextEffects {

std::size_t CharacterCount(std::string_view text);

// The first maxLength characters followed by nrDots times "." when the text
// is longer than maxLength + nrDots characters; none (leave it) otherwise.
std::optional<std::string> LimitLength(std::string_view text, int maxLength, int nrDots);

// startText followed by dotCount copies of displayChar.
std::string WithDots(std::string_view startText, int dotCount, std::string_view displayChar);
// The dot count after `dotCount`: back to 0 once it reached maxCharAmount.
int NextDotCount(int dotCount, int maxCharAmount);

// An index below optionCount drawn by `draw` (a value in [0, 1)); while it
// equals previousIndex and there are at least 2 options, drawn again, at
// most 10 more times. None for an empty list.
std::optional<int> PickOption(int optionCount, int previousIndex, const std::function<float()>& draw);

}  // namespace TambleEngine::GraphicalInterface::TextEffects
