#pragma once
// Internal to the preference store: a thin owner of one SQLite connection and its prepared
// statements. Every value reaches SQL through bound parameters; no text is ever spliced into a
// statement.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A failed SQLite call: the result code and the library's message.
struct SqliteError {
  int code = SQLITE_OK;
  std::string message;
  // The file is not a database, or its content is broken.
  bool damaged() const;
};

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Non-OK when preparing failed; binding and stepping then fail too.
  int prepareResult() const { return prepareResult_; }

  // Parameters are 1-based, as in SQLite.
  int bind(int index, std::string_view text);
  int bind(int index, long long value);
  int bind(int index, double value);
  int bindNull(int index);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  void reset();

  int columnType(int column) const;
  long long columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareResult_ = SQLITE_OK;
};

class SqliteDatabase {
 public:
  // Opens or creates the file (read-only: opens an existing file and never writes it); check
  // ok() / error().
  explicit SqliteDatabase(const std::filesystem::path& file, bool readOnly = false);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  bool ok() const { return error_.code == SQLITE_OK; }
  const SqliteError& error() const { return error_; }
  sqlite3* handle() const { return db_; }

  SqliteStatement prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  // Runs a statement that takes no parameters; records and returns the failure, if any.
  bool exec(std::string_view sql);
  // Records the connection's last failure under the given result code.
  SqliteError fail(int code);

 private:
  sqlite3* db_ = nullptr;
  SqliteError error_;
};

}  // namespace platform
