// A thin owner of one SQLite connection: prepared statements with bound
// values (request text is only ever bound, never spliced into SQL), and
// nested transactions (BEGIN IMMEDIATE outermost, savepoints inside) with
// work that runs only once the outermost one has committed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::Cloud::Local {

class SqliteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class SqliteDatabase;

class SqliteStatement {
public:
  SqliteStatement(SqliteDatabase& database, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1.
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, std::int64_t number);
  SqliteStatement& BindNull(int index);
  // True while a row is there to read.
  bool Step();
  // Steps to the end (statements without rows).
  void Run();
  void Reset();

  int Columns() const;
  std::string Text(int column) const;
  std::int64_t Integer(int column) const;
  bool IsNull(int column) const;

private:
  SqliteDatabase& database_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteDatabase {
public:
  // Opens (creating) the file in WAL mode with a busy timeout, so several
  // processes can share it.
  explicit SqliteDatabase(const std::filesystem::path& file, int busyTimeoutMs = 30000);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void Execute(std::string_view sql);
  sqlite3* Handle() const { return db_; }
  std::string LastError() const;

  // Opens a transaction level; the outermost takes the write lock at once.
  void Begin();
  void Commit();
  void Rollback();
  bool InTransaction() const { return depth_ > 0; }
  // Runs after the outermost transaction commits; dropped on its roll-back.
  void AfterCommit(std::function<void()> work);
  // Runs when the level it was added in is rolled back, or one around it;
  // dropped when the outermost transaction commits.
  void AfterRollback(std::function<void()> work);

private:
  sqlite3* db_ = nullptr;
  int depth_ = 0;
  std::vector<std::function<void()>> afterCommit_;
  std::vector<std::size_t> afterCommitMarks_;
  std::vector<std::function<void()>> afterRollback_;
  std::vector<std::size_t> afterRollbackMarks_;
};

// Commits on Commit(); rolls back when left without it.
class SqliteTransaction {
public:
  explicit SqliteTransaction(SqliteDatabase& database) : database_(database) { database_.Begin(); }
  ~SqliteTransaction() {
    if (done_) return;
    try {
      database_.Rollback();
    } catch (const SqliteError&) {
      // SQLite has already rolled back on its own after the error that left us here.
    }
  }
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit() {
    database_.Commit();
    done_ = true;
  }

private:
  SqliteDatabase& database_;
  bool done_ = false;
};

// Runs the work in a transaction that commits when it returns and rolls
// back when it throws; gives what the work gives.
template <class Work>
auto InTransaction(SqliteDatabase& database, Work&& work) {
  SqliteTransaction transaction(database);
  if constexpr (std::is_void_v<decltype(work())>) {
    work();
    transaction.Commit();
  } else {
    auto result = work();
    transaction.Commit();
    return result;
  }
}

}  // namespace Platform::Cloud::Local
