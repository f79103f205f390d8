// The cloud's login, name and account functions on the user table
// "KQ_Users" (one item per identity, keyed by "userID"):
// - "UserLogin_JS" {"utcOffset", "kqVersion"}: the first login of an identity
//   makes its item; the reply holds the stored data, whether the item is new
//   and the version of the cloud's catalog copy.
// - "UpdateUsername_JS" {"username"}: 4 to 15 characters of plain text.
// - "DeleteUser" {"userID", "deleteLevels"}: only the caller's own account.
// The caller is always the identity of the request's credentials.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions {

namespace UserFunctions {

inline constexpr const char* usersTable = "KQ_Users";
inline constexpr const char* placeholderName = "You";
inline constexpr int minNameLength = 4;
inline constexpr int maxNameLength = 15;

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog);

// The refusal for a name, or empty when it may be stored: 4 to 15
// characters of valid UTF-8, no control characters, no "<" or ">".
std::string NameRefusal(std::string_view name);
// An integer text from -12 to 14.
bool IsUtcOffset(std::string_view text);
// Digits in dot-separated groups ("1.4.2").
bool IsDottedVersion(std::string_view text);

}  // namespace UserFunctions

}  // namespace CloudFunctions
