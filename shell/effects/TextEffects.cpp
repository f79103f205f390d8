/*
 * Shortens, extends and picks label texts without keeping any state. Characters are found by
 * skipping UTF-8 continuation bytes, so input is expected to be valid UTF-8.
 */
#include "shell/effects/TextEffects.h"

#include <algorithm>

namespace TambleEngine::GraphicalInterface::TextEffects {
namespace {

// Continuation bytes have the form 10xxxxxx: a two-byte character C3 A9 counts once, for C3.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the first `count` characters.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
    ++i;
    while (i < text.size() && IsContinuation(text[i])) ++i;
  }
  return i;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

std::optional<std::string> LimitLength(std::string_view text, int maxLength, int nrDots) {
  // Widened before adding, so two large ints do not overflow. With maxLength 3 and nrDots 2,
  // "abcdefgh" (8 > 5) becomes "abc..", while "abcde" is left alone.
  const long long limit = static_cast<long long>(maxLength) + nrDots;
  if (text.empty() || static_cast<long long>(CharacterCount(text)) <= limit) return std::nullopt;
  std::string shortened(text.substr(0, PrefixBytes(text, static_cast<std::size_t>(std::max(0, maxLength)))));
  shortened.append(static_cast<std::size_t>(std::max(0, nrDots)), '.');
  return shortened;
}

std::string WithDots(std::string_view startText, int dotCount, std::string_view displayChar) {
  std::string text(startText);
  for (int i = 0; i < dotCount; ++i) text += displayChar;
  return text;
}

// With a maximum of 3 the counts run 0, 1, 2, 3, 0.
int NextDotCount(int dotCount, int maxCharAmount) { return dotCount >= maxCharAmount ? 0 : dotCount + 1; }

std::optional<int> PickOption(int optionCount, int previousIndex, const std::function<float()>& draw) {
  if (optionCount <= 0) return std::nullopt;
  // A draw of 0.7 over 3 options gives 2.1, so index 2; the clamp keeps a draw of exactly 1.0 on
  // the last option.
  const auto once = [&] { return std::clamp(static_cast<int>(draw() * static_cast<float>(optionCount)), 0, optionCount - 1); };
  int index = once();
  for (int retry = 0; retry < 10 && index == previousIndex && optionCount >= 2; ++retry) index = once();
  return index;
}

}  // namespace TambleEngine::GraphicalInterface::TextEffects
