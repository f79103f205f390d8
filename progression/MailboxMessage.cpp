/*
 * Converts a mailbox message to and from JSON. SetData is all or nothing: the field helpers and
 * checks throw, and its one catch logs the reason and returns null, so no half-filled message gets
 * out. ToJson writes the time with FormatSentOn in the form ParseSentOn accepts.
 */
#include "progression/MailboxMessage.h"

#include <cstdio>
#include <stdexcept>

#include "foundation/Debug.h"

using TambleEngine::Json;

namespace {

// Absent and null read as false; any other type than a boolean throws into SetData's catch.
bool BoolOr(const Json& message, const char* name) {
  const auto found = message.find(name);
  if (found == message.end() || found->is_null()) return false;
  return found->get<bool>();
}

std::string TextOr(const Json& message, const char* name) {
  const auto found = message.find(name);
  if (found == message.end() || found->is_null()) return {};
  return found->get<std::string>();
}

}  // namespace

std::unique_ptr<MailboxMessage> MailboxMessage::SetData(const Json& message) {
  try {
    if (!message.is_object()) throw std::runtime_error("The message is not a JSON object.");
    auto result = std::make_unique<MailboxMessage>();
    result->read = BoolOr(message, "Read");
    result->redeemed = BoolOr(message, "Redeemed");
    result->title = TextOr(message, "Title");
    result->fromUsername = TextOr(message, "FromUsername");
    result->text = TextOr(message, "Text");
    result->id = TextOr(message, "ID");
    // Unlike the texts and flags, "Rewards" is required: a message without rewards carries an
    // empty object. The same goes for "SentOn", which has no default.
    const Json& rewards = message.at("Rewards");
    if (!rewards.is_object()) throw std::runtime_error("\"Rewards\" is not an object.");
    for (const auto& [key, value] : rewards.items()) {
      if (!value.is_number_integer()) throw std::runtime_error("The reward " + key + " is not an integer.");
      result->rewards.emplace_back(key, value.get<std::int32_t>());
    }
    const auto sent = ParseSentOn(message.at("SentOn").get<std::string>());
    if (!sent) throw std::runtime_error("\"SentOn\" is not a date and time.");
    result->sentOn = *sent;
    return result;
  } catch (const std::exception& e) {
    TambleEngine::Debug::LogError(std::string("Could not initialize Mailbox Message!\n") + e.what());
    return nullptr;
  }
}

Json MailboxMessage::ToJson() const {
  Json message = Json::object();
  // Left out when empty, which SetData reads back as an empty id.
  if (!id.empty()) message["ID"] = id;
  message["Title"] = title;
  message["FromUsername"] = fromUsername;
  message["Text"] = text;
  message["Read"] = read;
  message["Redeemed"] = redeemed;
  message["SentOn"] = FormatSentOn(sentOn);
  Json rewardObject = Json::object();
  for (const auto& [key, amount] : rewards) rewardObject[key] = amount;
  message["Rewards"] = std::move(rewardObject);
  return message;
}

std::string MailboxMessage::FormatSentOn(TimePoint time) {
  // Rounds down rather than toward zero, so the clock part is never negative: one second before
  // the epoch gives 1969-12-31T23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(time - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<MailboxMessage::TimePoint> MailboxMessage::ParseSentOn(const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  int used = 0;
  // %n stores how many characters were consumed but does not count in the result, hence 6 for six
  // numbers. "2024-03-05T07:08:09Z" sets used to 19 and leaves "Z".
  if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
      6) {
    return std::nullopt;
  }
  // A trailing "Z" names the same UTC time.
  const std::string rest = text.substr(static_cast<std::size_t>(used));
  // Fractions of a second and offsets such as "+02:00" are refused rather than dropped.
  if (!rest.empty() && rest != "Z") return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // ok() rejects days the calendar lacks, such as 2023-02-29. The lower bounds matter because %2d
  // also accepts a minus sign.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}
