// What the cloud's functions share when they use their privileged handles:
// those answer inside the call, so a request's answer is taken at once.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cloud/FunctionHost.h"

namespace CloudFunctions::PrivilegedCalls {

template <class Value, class Start>
Platform::Cloud::CloudResult<Value> Now(Start&& start) {
  std::optional<Platform::Cloud::CloudResult<Value>> answer;
  start([&answer](const Platform::Cloud::CloudResult<Value>& result) { answer = result; });
  if (!answer) throw std::runtime_error("a cloud request did not answer inside the call");
  return *answer;
}

inline nlohmann::json S(const std::string& text) { return {{"S", text}}; }
inline nlohmann::json N(long long number) { return {{"N", std::to_string(number)}}; }

// The stored item under the key, or none; throws when the table cannot be read.
inline std::optional<Platform::Cloud::TableService::Item> Find(Platform::Cloud::FunctionContext& context,
                                                               const std::string& table,
                                                               Platform::Cloud::TableService::Item key) {
  const auto item = Now<Platform::Cloud::TableService::Item>([&](auto reply) {
    context.table.Get({table, std::move(key), "", {}}, reply);
  });
  if (!item.Ok()) throw std::runtime_error("reading " + table + ": " + item.error.message);
  if (item.value->empty()) return std::nullopt;
  return *item.value;
}

// A text attribute, or empty.
inline std::string Text(const Platform::Cloud::TableService::Item& item, const std::string& name) {
  const auto found = item.find(name);
  if (found == item.end() || !found->second.contains("S")) return {};
  return found->second.at("S").get<std::string>();
}

}  // namespace CloudFunctions::PrivilegedCalls
