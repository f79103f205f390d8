// What a client request may touch; the cloud's functions are not bound by
// these. Each check gives the reason of a refusal, or none when the request
// may go ahead. The caller is always the identity of the request's token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cloud/QueueService.h"
#include "platform/cloud/TableService.h"
#include "platform/cloud/local/Caller.h"

namespace Platform::Cloud::Local::AccessRules {

using Refusal = std::optional<std::string>;

inline constexpr const char* usersTable = "KQ_Users";
inline constexpr const char* userKey = "userID";
inline constexpr std::int64_t maxMessageBytes = 4 * 1024;

// A client reads and writes only its own user item.
Refusal TableKey(const Caller& caller, const std::string& table, const TableService::Item& key);
// A client changes only "progress" (adding defined flags) and "avatarID"
// (to an item its stored inventory holds); `before` is none for a new item.
Refusal TableWrite(const Caller& caller, const std::optional<TableService::Item>& before,
                   const std::optional<TableService::Item>& after);
// Other players' items may be read only for their public names.
Refusal BatchRead(const Caller& caller, const std::string& table, const TableService::KeysAndProjection& request);

Refusal ObjectPut(const Caller& caller, const std::string& key, std::size_t size);
Refusal ObjectRead(const Caller& caller, const std::string& key, bool isPublic);
Refusal ObjectDelete(const Caller& caller, const std::string& key);

Refusal Message(const Caller& caller, const QueueService::Message& message);
Refusal Dataset(const Caller& caller, const std::string& identityId);

}  // namespace Platform::Cloud::Local::AccessRules
