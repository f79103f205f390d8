/*
 * Builds level links from key and value pairs and reads them back, with MakeLink and ParseLink as
 * inverse halves that must change together. An invite puts a built link on the clipboard, and the
 * opening link is parsed anew at each request. Answers are given before the call returns.
 */
#include "platform/device/SocialLinkSdk.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/UriData.h"

namespace Platform::Device {
namespace {

// The link's parameters are escaped as the cloud's level data is.
using Platform::Engine::UriData::Escape;
using Platform::Engine::UriData::Unescape;

}  // namespace

std::string DesktopSocialLinkSdk::MakeLink(const LinkData& parameters) {
  std::string link = linkPrefix;
  bool first = true;
  // The map's order makes equal data give the same link: a=1 and b=2 always become "a=1&b=2" after
  // the prefix.
  for (const auto& [key, value] : parameters) {
    if (!first) link += '&';
    first = false;
    link += Escape(key) + "=" + Escape(value);
  }
  return link;
}

std::optional<SocialLinkSdk::LinkData> DesktopSocialLinkSdk::ParseLink(const std::string& link) {
  if (link.size() > maxLinkLength || !link.starts_with(linkPrefix)) return std::nullopt;
  LinkData data;
  const std::string_view query = std::string_view(link).substr(std::string_view(linkPrefix).size());
  std::size_t start = 0;
  // The `<=` lets a trailing '&' produce an empty pair, which is refused: for "a=1&" the second
  // round starts at 4, the query's size. For "a=1" start also becomes 4, past size 3, and the loop
  // ends.
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string_view pair = query.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    // A pair needs a key and an equals sign, but its value may be empty.
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    const auto key = Unescape(pair.substr(0, equals));
    const auto value = Unescape(pair.substr(equals + 1));
    if (!key || !value) return std::nullopt;
    // A repeated key keeps its last value.
    data[*key] = *value;
    start = end + 1;
  }
  return data;
}

void DesktopSocialLinkSdk::GetOpeningLinkData(std::function<void(std::optional<LinkData>)> answer, Failure failure) {
  // Having no link is a normal answer, while a malformed one goes to `failure`.
  if (!openingLink_) {
    if (answer) answer(std::nullopt);
    return;
  }
  auto data = ParseLink(*openingLink_);
  if (!data) {
    if (failure) failure("the link is not a level link of this game");
    return;
  }
  if (answer) answer(std::move(data));
}

void DesktopSocialLinkSdk::ShowInvite(const LinkData& parameters, const InviteContent&, InviteHandlers handlers) {
  // A missing clipboard function counts as a failed copy.
  if (copyText_ && copyText_(MakeLink(parameters))) {
    if (handlers.sent) handlers.sent(clipboardChannel);
  } else if (handlers.failed) {
    handlers.failed(clipboardChannel, "the clipboard cannot be written");
  }
}

}  // namespace Platform::Device
