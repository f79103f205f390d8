/*
 * Hands out identities and recognises them again by digest, with one table behind the three
 * operations that the constructor creates if it is absent. Create returns the plain token in its
 * result and writes just the hash, so that result is the one chance to keep the token.
 * Authenticate hashes what it is given and looks for an equal digest.
 */
#include "platform/cloud/local/IdentityStore.h"

#include "platform/cloud/Uuid.h"
#include "platform/cloud/local/Digests.h"

namespace Platform::Cloud::Local {
namespace {

constexpr std::size_t tokenBytes = 32;  // 256 bits

}  // namespace

IdentityStore::IdentityStore(SqliteDatabase& database, std::string region, CloudClock clock)
    : database_(database), region_(std::move(region)), clock_(std::move(clock)) {
  database_.Execute(
      "CREATE TABLE IF NOT EXISTS identities(id TEXT PRIMARY KEY, token_sha256 TEXT NOT NULL UNIQUE, "
      "created_ms INTEGER NOT NULL)");
}

std::optional<std::string> IdentityStore::Authenticate(const std::string& token) {
  // A token is hex, two characters per byte, so 32 bytes make 64 characters; another length, the
  // empty string included, is refused without a query.
  if (token.size() != tokenBytes * 2) return std::nullopt;
  SqliteStatement select(database_, "SELECT id FROM identities WHERE token_sha256 = ?1");
  select.Bind(1, Sha256Hex(token));
  if (!select.Step()) return std::nullopt;
  return select.Text(0);
}

Credentials IdentityStore::Create() {
  Credentials credentials{region_ + ":" + NewUuid(), RandomHex(tokenBytes)};
  const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  SqliteStatement insert(database_, "INSERT INTO identities(id, token_sha256, created_ms) VALUES(?1, ?2, ?3)");
  insert.Bind(1, credentials.identityId).Bind(2, Sha256Hex(credentials.token)).Bind(3, static_cast<std::int64_t>(ms));
  insert.Run();
  return credentials;
}

void IdentityStore::Delete(const std::string& identityId) {
  SqliteStatement remove(database_, "DELETE FROM identities WHERE id = ?1");
  remove.Bind(1, identityId);
  remove.Run();
}

}  // namespace Platform::Cloud::Local
