#include "platform/device/SocialLinkSdk.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Platform::Device {
namespace {

// Every byte but ASCII letters, digits and - _ . ~ as "%XX".
std::string Escape(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += hex[c >> 4];
      escaped += hex[c & 15];
    }
  }
  return escaped;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// None for a "%" not followed by two hexadecimal digits.
std::optional<std::string> Unescape(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    plain += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return plain;
}

}  // namespace

std::string DesktopSocialLinkSdk::MakeLink(const LinkData& parameters) {
  std::string link = linkPrefix;
  bool first = true;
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
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string_view pair = query.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    const auto key = Unescape(pair.substr(0, equals));
    const auto value = Unescape(pair.substr(equals + 1));
    if (!key || !value) return std::nullopt;
    data[*key] = *value;
    start = end + 1;
  }
  return data;
}

void DesktopSocialLinkSdk::GetOpeningLinkData(std::function<void(std::optional<LinkData>)> answer, Failure failure) {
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
  if (copyText_ && copyText_(MakeLink(parameters))) {
    if (handlers.sent) handlers.sent(clipboardChannel);
  } else if (handlers.failed) {
    handlers.failed(clipboardChannel, "the clipboard cannot be written");
  }
}

}  // namespace Platform::Device
