/*
 * Wraps a SQLite connection and its prepared statements, turning failed prepares, steps and
 * executes into SqliteError. Transactions nest by a depth counter: the outermost is a real
 * transaction, the inner ones are savepoints. Two lists of deferred steps run beside the SQL, with
 * a mark saved at each Begin so that a level's roll-back touches just the steps added since.
 */
#include "platform/cloud/local/SqliteDatabase.h"

#include <sqlite3.h>

namespace Platform::Cloud::Local {

SqliteStatement::SqliteStatement(SqliteDatabase& database, std::string_view sql) : database_(database) {
  if (sqlite3_prepare_v2(database.Handle(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
      SQLITE_OK)
    throw SqliteError("SQL prepare failed: " + database.LastError());
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound and die before
  // Step.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t number) {
  sqlite3_bind_int64(statement_, index, number);
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

bool SqliteStatement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  throw SqliteError("SQL step failed: " + database_.LastError());
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  // A reset alone keeps the old bindings; clearing them leaves unbound parameters NULL for the
  // next use.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::Columns() const { return sqlite3_column_count(statement_); }

// A NULL column reads as an empty string; IsNull tells the two apart. The text is fetched before
// its byte count, so the count is that of the UTF-8 form, and embedded zero bytes survive.
std::string SqliteStatement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, int busyTimeoutMs) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle that must be closed. The message belongs to that
    // handle, so it is copied first.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw SqliteError("cannot open the cloud database (" + file.string() + "): " + reason);
  }
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

std::string SqliteDatabase::LastError() const { return sqlite3_errmsg(db_); }

void SqliteDatabase::Execute(std::string_view sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : LastError();
    sqlite3_free(message);
    throw SqliteError("SQL failed: " + reason);
  }
}

void SqliteDatabase::Begin() {
  // Nested savepoints share one name; SQLite resolves it to the innermost, which matches the order
  // levels are closed in.
  Execute(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
  afterCommitMarks_.push_back(afterCommit_.size());
  afterRollbackMarks_.push_back(afterRollback_.size());
  ++depth_;
}

void SqliteDatabase::Commit() {
  // A commit that fails leaves the level open, for the caller's guard to roll back.
  Execute(depth_ > 1 ? "RELEASE nested" : "COMMIT");
  --depth_;
  afterCommitMarks_.pop_back();
  afterRollbackMarks_.pop_back();
  // An inner commit drops just its marks. Its steps stay in the lists and now belong to the level
  // around it.
  if (depth_ > 0) return;
  afterRollback_.clear();
  // The list is moved out and the depth is already 0, so a step may open a transaction or add work
  // of its own without disturbing this loop.
  auto work = std::move(afterCommit_);
  afterCommit_.clear();
  for (auto& step : work) step();
}

void SqliteDatabase::Rollback() {
  // The counters and lists are put right before any SQL runs, so they hold even if the SQL throws.
  // With two undo steps added outside and three inside, the inner mark is 2: steps 2 to 4 are
  // taken out and 0 and 1 stay.
  --depth_;
  afterCommit_.resize(afterCommitMarks_.back());
  afterCommitMarks_.pop_back();
  std::vector<std::function<void()>> undo(
      afterRollback_.begin() + static_cast<std::ptrdiff_t>(afterRollbackMarks_.back()), afterRollback_.end());
  afterRollback_.resize(afterRollbackMarks_.back());
  afterRollbackMarks_.pop_back();
  // The steps run even when SQLite has already rolled back on its own.
  struct RunUndo {
    std::vector<std::function<void()>>& steps;
    ~RunUndo() {
      // Runs at scope exit, after the SQL below, newest step first. The steps must not throw, as
      // this is a destructor.
      for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step)();
    }
  } runUndo{undo};
  if (depth_ > 0) {
    // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
    Execute("ROLLBACK TO nested");
    Execute("RELEASE nested");
  } else {
    Execute("ROLLBACK");
  }
}

void SqliteDatabase::AfterRollback(std::function<void()> work) {
  // Outside a transaction there is nothing to roll back, so the step is dropped, whereas
  // AfterCommit runs its work at once.
  if (depth_ == 0) return;
  afterRollback_.push_back(std::move(work));
}

void SqliteDatabase::AfterCommit(std::function<void()> work) {
  if (depth_ == 0) {
    work();
    return;
  }
  afterCommit_.push_back(std::move(work));
}

}  // namespace Platform::Cloud::Local
