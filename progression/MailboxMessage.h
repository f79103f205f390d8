// One message of the player's mailbox (the server user value "mailbox", a
// JSON array of message objects): a text from the team or another player,
// with rewards claimed once. The cloud gives every message an "ID".
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ISerializable.h"

class MailboxMessage {
public:
  using TimePoint = std::chrono::sys_seconds;

  std::string title;
  std::string fromUsername;
  std::string text;
  bool read = false;
  bool redeemed = false;
  std::vector<std::pair<std::string, std::int32_t>> rewards;
  TimePoint sentOn{};
  // The cloud's message id; empty when the object has none.
  std::string id;

  MailboxMessage() = default;

  // Fills the message from one message object; null, with the error
  // "Could not initialize Mailbox Message!" logged, when it cannot be read.
  static std::unique_ptr<MailboxMessage> SetData(const TambleEngine::Json& message);
  // The object form that SetData reads.
  TambleEngine::Json ToJson() const;

  // "SentOn": "yyyy-MM-ddTHH:mm:ss" in UTC.
  static std::string FormatSentOn(TimePoint time);
  static std::optional<TimePoint> ParseSentOn(const std::string& text);
};
