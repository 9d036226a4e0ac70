/*
 * Wraps a SQLite connection and its prepared statements so that both are released by their
 * destructors, and reports failures as result codes instead of exceptions. A statement that failed
 * to prepare keeps that code and returns it from each bind and step, so a caller can check once,
 * at the step. The database keeps the last failure passed to fail(), and the next one overwrites
 * it.
 */
#include "platform/prefs/sqlite_database.h"

#include <utility>

namespace platform {

bool SqliteError::damaged() const {
  // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  prepareResult_ =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (prepareResult_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

// The source is left with a null handle, so its destructor finalizes nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), prepareResult_(other.prepareResult_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // Releases the statement held so far; save() assigns an empty one just for this.
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    prepareResult_ = other.prepareResult_;
  }
  return *this;
}

int SqliteStatement::bind(int index, std::string_view text) {
  if (!stmt_) return prepareResult_;
  // SQLITE_TRANSIENT: SQLite copies the bytes, so the view may die before the step.
  return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::bind(int index, long long value) {
  if (!stmt_) return prepareResult_;
  return sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::bind(int index, double value) {
  if (!stmt_) return prepareResult_;
  return sqlite3_bind_double(stmt_, index, value);
}

int SqliteStatement::bindNull(int index) {
  if (!stmt_) return prepareResult_;
  return sqlite3_bind_null(stmt_, index);
}

int SqliteStatement::step() {
  // A null handle with an OK result means an empty or moved-from statement, which must not look
  // like success.
  if (!stmt_) return prepareResult_ == SQLITE_OK ? SQLITE_MISUSE : prepareResult_;
  return sqlite3_step(stmt_);
}

void SqliteStatement::reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bindings, so they are cleared separately; a parameter not bound again
  // is then NULL and not the previous row's value.
  sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnType(int column) const {
  return stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL;
}

long long SqliteStatement::columnInt(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SqliteStatement::columnDouble(int column) const {
  return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string SqliteStatement::columnText(int column) const {
  if (!stmt_) return {};
  // The text is fetched before its size because the fetch may convert the value, and the size must
  // be that of the converted bytes.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  int bytes = sqlite3_column_bytes(stmt_, column);
  if (!text) return {};
  // By length, not by terminator: a stored string may hold NUL bytes.
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, bool readOnly) {
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    fail(rc);
    return;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another process holding the file (a second copy of the game in the middle of its save)
  // gets a grace period instead of an instant failure; a save takes milliseconds.
  sqlite3_busy_timeout(db_, 1000);
}

SqliteDatabase::~SqliteDatabase() {
  // Accepts null, and puts off the real close until statements still open are finalized.
  sqlite3_close_v2(db_);
}

bool SqliteDatabase::exec(std::string_view sql) {
  // Only the first statement in sql is compiled and run. Any rows it yields are stepped over,
  // since success means reaching SQLITE_DONE.
  SqliteStatement stmt = prepare(sql);
  int rc = stmt.step();
  while (rc == SQLITE_ROW) rc = stmt.step();
  if (rc != SQLITE_DONE) {
    fail(rc);
    return false;
  }
  return true;
}

SqliteError SqliteDatabase::fail(int code) {
  error_.code = code;
  // sqlite3_errmsg describes the latest call on the connection, so fail() must come before any
  // other SQLite call. Without a connection, only the code's general text is available.
  error_.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  return error_;
}

}  // namespace platform
