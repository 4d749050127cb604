#include "platform/core/PrefsStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform::core {
namespace {

// The one table of the store. `kind` keeps the type a value was set with, so
// a float stays a float; `value` has no declared type so SQLite keeps what is
// bound (no text-to-number conversion).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };
// Another process holding the write lock is waited for this long.
constexpr int kBusyTimeoutMs = 500;
// Suffixes SQLite uses next to the main file; they move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Failures that say nothing about the file itself: the store is kept in
// memory for this run and the file is left alone.
bool IsPassing(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
      return true;
    default:
      return false;
  }
}

// Binds text so that an empty view still binds an empty string, never NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// Resets a prepared statement and drops its bindings when the scope ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// The first name of the form "<path>.corrupt-N" that is not taken.
std::string FreeAsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

}  // namespace

struct PrefsStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;

  // Why the last Open failed and the SQLite code behind it.
  struct Failure {
    int code = SQLITE_OK;
    std::string why;
  };

  ~Connection() {
    for (sqlite3_stmt* s : {select, upsert, erase, eraseAll, begin, commit}) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  // Runs one statement without parameters to its end.
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // Runs a pragma and returns its first text result ("" when it has none).
  int Pragma(const char* sql, std::string& result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        result = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
    return rc;
  }

  // The column names of the prefs table, in order ("" when it is missing),
  // and whether the file holds any table at all.
  int Schema(std::string& columns, bool& anyTable) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(stmt, 0);
      columns += std::string(name ? reinterpret_cast<const char*>(name) : "") + ";";
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    std::string tables;
    rc = Pragma("SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables);
    anyTable = tables != "0";
    return rc;
  }

  // Opens `path` as a store, creating the table in a file without tables.
  static std::unique_ptr<Connection> Open(const std::string& path, Failure& failure) {
    auto c = std::make_unique<Connection>();
    auto fail = [&](int code, std::string why) -> std::unique_ptr<Connection> {
      failure = {code, std::move(why)};
      return nullptr;
    };
    int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, c->Error());
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, kBusyTimeoutMs);

    // Look before writing anything: a file that is not ours stays as it was.
    std::string result;
    if ((rc = c->Pragma("PRAGMA quick_check", result)) != SQLITE_OK) return fail(rc, c->Error());
    if (result != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + result);
    std::string columns;
    bool anyTable = false;
    if ((rc = c->Schema(columns, anyTable)) != SQLITE_OK) return fail(rc, c->Error());
    const bool fresh = columns.empty() && !anyTable;
    if (!fresh && columns != "key;kind;value;") return fail(SQLITE_FORMAT, "it holds other tables");

    if ((rc = c->Pragma("PRAGMA journal_mode=WAL", result)) != SQLITE_OK) return fail(rc, c->Error());
    if ((rc = c->Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, c->Error());
    if (fresh) {
      // Another process may create the table at the same moment.
      if ((rc = c->Exec(kCreateTable)) != SQLITE_OK) return fail(rc, c->Error());
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&c->select, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&c->upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&c->erase, "DELETE FROM prefs WHERE key = ?1"},
        {&c->eraseAll, "DELETE FROM prefs"},
        {&c->begin, "BEGIN IMMEDIATE"},
        {&c->commit, "COMMIT"},
    };
    for (auto& [stmt, sql] : statements)
      if ((rc = sqlite3_prepare_v3(c->db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
        return fail(rc, c->Error());
    return c;
  }

  // Runs a prepared statement that returns no rows.
  int Run(sqlite3_stmt* stmt) {
    StatementUse use(stmt);
    int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Write(std::string_view key, const std::optional<Value>& value) {
    if (!value) {
      BindText(erase, 1, key);
      return Run(erase);
    }
    BindText(upsert, 1, key);
    if (auto* i = std::get_if<int>(&*value)) {
      sqlite3_bind_int(upsert, 2, kKindInt);
      sqlite3_bind_int64(upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&*value)) {
      sqlite3_bind_int(upsert, 2, kKindFloat);
      sqlite3_bind_double(upsert, 3, *f);  // NaN is stored as NULL and read back as NaN
    } else {
      sqlite3_bind_int(upsert, 2, kKindString);
      BindText(upsert, 3, std::get<std::string>(*value));
    }
    return Run(upsert);
  }
};

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {
  Open();
}

PrefsStore::~PrefsStore() = default;

void PrefsStore::Open() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  Connection::Failure failure;
  db_ = Connection::Open(path_, failure);
  if (db_) return;

  const std::string memoryOnly = "; keeping preferences in memory for this run";
  bool present = fs::exists(fs::symlink_status(path_, ec));
  if (IsPassing(failure.code) || !present) {
    Log::Line("Prefs: could not open " + path_ + " (" + failure.why + ")" + memoryOnly);
    return;
  }

  // Not a store: move it (and whatever SQLite keeps beside it) out of the way.
  std::string aside = FreeAsideName(path_);
  fs::rename(path_, aside, ec);
  if (ec) {
    Log::Line("Prefs: " + path_ + " is not a readable store (" + failure.why + ") and could not be moved aside (" +
              ec.message() + ")" + memoryOnly);
    return;
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(path_ + suffix, ignored))) fs::rename(path_ + suffix, aside + suffix, ignored);
  }

  Connection::Failure second;
  db_ = Connection::Open(path_, second);
  if (db_) {
    Log::Line("Prefs: " + path_ + " is not a readable store (" + failure.why + "); moved it to " + aside +
              " and started an empty store");
  } else {
    Log::Line("Prefs: " + path_ + " is not a readable store (" + failure.why + "); moved it to " + aside +
              " but could not start a new one (" + second.why + ")" + memoryOnly);
  }
}

void PrefsStore::Put(std::string_view key, std::optional<Value> value) {
  auto it = pending_.find(key);
  if (it == pending_.end())
    pending_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

std::optional<PrefsStore::Value> PrefsStore::Lookup(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (clearAll_) return std::nullopt;
  return ReadStored(key);
}

std::optional<PrefsStore::Value> PrefsStore::ReadStored(std::string_view key) const {
  if (!db_) return std::nullopt;
  sqlite3_stmt* stmt = db_->select;
  StatementUse use(stmt);
  BindText(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    if (!readErrorLogged_) {
      readErrorLogged_ = true;
      Log::Line("Prefs: could not read " + path_ + " (" + db_->Error() + "); missing values read as defaults");
    }
    return std::nullopt;
  }
  switch (sqlite3_column_int(stmt, 0)) {
    case kKindInt: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      return Value(static_cast<int>(v));
    }
    case kKindFloat:
      if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
      return Value(static_cast<float>(sqlite3_column_double(stmt, 1)));
    case kKindString: {
      const unsigned char* text = sqlite3_column_text(stmt, 1);
      int bytes = sqlite3_column_bytes(stmt, 1);
      return Value(std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(bytes)));
    }
    default:
      return std::nullopt;
  }
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  auto v = Lookup(key);
  auto* i = v ? std::get_if<int>(&*v) : nullptr;
  return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto v = Lookup(key);
  auto* f = v ? std::get_if<float>(&*v) : nullptr;
  return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto v = Lookup(key);
  auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Put(key, Value(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
  Put(key, Value(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Value(std::string(value)));
}

bool PrefsStore::HasKey(std::string_view key) const {
  return Lookup(key).has_value();
}

void PrefsStore::DeleteKey(std::string_view key) {
  // After a pending DeleteAll the key is gone already; otherwise record the delete.
  if (clearAll_)
    pending_.erase(std::string(key));
  else
    Put(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
  pending_.clear();
  clearAll_ = true;
}

bool PrefsStore::hasPendingWrites() const {
  return clearAll_ || !pending_.empty();
}

bool PrefsStore::Flush() {
  return inBatch() ? true : Commit();
}

void PrefsStore::BeginBatch() {
  ++batchDepth_;
}

bool PrefsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  return Flush();
}

bool PrefsStore::Commit() {
  if (!hasPendingWrites()) return true;
  if (!db_) return false;  // kept in memory only; said so when opening

  int rc = db_->Run(db_->begin);
  if (rc == SQLITE_OK && clearAll_) rc = db_->Run(db_->eraseAll);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it)
    rc = db_->Write(it->first, it->second);
  if (rc == SQLITE_OK) rc = db_->Run(db_->commit);
  if (rc != SQLITE_OK) {
    std::string why = db_->Error();
    if (!sqlite3_get_autocommit(db_->db)) db_->Exec("ROLLBACK");
    Log::Line("Prefs: could not save " + path_ + " (" + why + "); the changes are kept for the next save");
    return false;
  }
  pending_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace platform::core
