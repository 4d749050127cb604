/*
 * Opens an SQLite file, decides whether it is a sound store, and then reads and writes its rows
 * through statements prepared once. Open() runs Check() and then Prepare(); Check() settles
 * identity_ and hasSums_, on which prefs_sum and the choice of select statement depend, so the two
 * cannot be swapped. Result codes travel up unchanged, and Fail() turns them into a failure whose
 * flags separate a damaged file from one that is merely unavailable. Writes need Begin(), then
 * Write() or EraseAll(), then Commit(), with Rollback() after an error.
 */
#include "platform/core/PrefsConnection.h"

#include <sqlite3.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace platform::core {
namespace {

// `value` has no declared type, so SQLite keeps each value in the type it was bound with; a
// declared type could convert it and break the typeof rules below.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, sum INTEGER)";
// These numbers are stored in the file and repeated in kRowRules, so changing one makes existing
// rows fail their check.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };
// Another process holding the write lock is waited for this long.
constexpr int kBusyTimeoutMs = 500;

// The first row that breaks a rule of the store (its key, quoted). The
// earlier table has no sums to check.
const std::string kRowRules =
    "typeof(key) = 'text' AND typeof(kind) = 'integer' AND CASE kind"
    " WHEN 0 THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
    " WHEN 1 THEN typeof(value) = 'null' OR (typeof(value) = 'real' AND"
    "   (abs(value) <= 3.4028234663852886e38 OR abs(value) = 9e999))"
    " WHEN 2 THEN typeof(value) = 'text'"
    " ELSE 0 END";
// IS makes a row without a sum count as a mismatch; with '=' the condition would be NULL, and the
// row would slip past the NOT.
std::string FirstBadRowQuery(bool withSums) {
  return "SELECT quote(key) FROM prefs WHERE NOT (" + kRowRules +
         (withSums ? " AND sum IS prefs_sum(key, kind, value)" : "") + ") LIMIT 1";
}

bool IsDamage(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

void PutBigEndian(std::string& out, uint64_t v, int bytes) {
  // The byte order is fixed so that a sum does not depend on the machine: 258 in 4 bytes is
  // appended as 0, 0, 1, 2.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// One SQL value, tagged by its type, in an unambiguous byte form.
void PutValue(std::string& out, sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      out.push_back('i');
      PutBigEndian(out, static_cast<uint64_t>(sqlite3_value_int64(v)), 8);
      break;
    case SQLITE_FLOAT: {
      double d = sqlite3_value_double(v);
      // The two zeros compare equal but differ in the sign bit, so -0.0 would otherwise get
      // another sum than 0.0.
      if (d == 0.0) d = 0.0;  // one zero
      uint64_t bits = 0;
      std::memcpy(&bits, &d, sizeof bits);
      out.push_back('r');
      PutBigEndian(out, bits, 8);
      break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const bool text = sqlite3_value_type(v) == SQLITE_TEXT;
      // The pointer is fetched before the size, because fetching the text may convert it to UTF-8
      // and the size must be that of the converted form.
      const void* data = text ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
      const int size = sqlite3_value_bytes(v);
      out.push_back(text ? 't' : 'b');
      // The length in front keeps the end of one value from being taken for the start of the next.
      PutBigEndian(out, static_cast<uint64_t>(size), 4);
      if (data && size > 0) out.append(static_cast<const char*>(data), static_cast<size_t>(size));
      break;
    }
    default:
      out.push_back('n');
  }
}

// prefs_sum(key, kind, value): CRC-32 of the store identity and the row.
void RowSum(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The pointer leads to the connection's identity_ and is read on each call, so an identity
  // chosen in CreateOrMigrate() counts at once without registering the function again.
  const uint32_t identity = *static_cast<const uint32_t*>(sqlite3_user_data(ctx));
  std::string bytes;
  PutBigEndian(bytes, identity, 4);
  // The order identity, key, kind, value is part of the file format; another order would make the
  // stored sums mismatch.
  for (int i = 0; i < 3; ++i) PutValue(bytes, argv[i]);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(crc));
}

// Binds text so that an empty view still binds an empty string, never NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // The explicit length allows views that are not zero-terminated, and SQLITE_TRANSIENT makes
  // SQLite copy the text, so the caller's buffer need not outlive this call.
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

// Resets a prepared statement and drops its bindings when the scope ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  // A select left without a reset would hold its read transaction open, and a reset alone keeps
  // the bindings. Column pointers die here too, so results must be copied before the scope ends.
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// The URI that opens `path` read-only (characters outside the plain set
// are percent-encoded, so '?', '#' and '%' in a folder name stay literal).
std::string ReadOnlyUri(const std::string& path, bool immutable) {
  // For example, "/a b#1" becomes "file:/a%20b%231?mode=ro"; the only literal '?' is the one that
  // starts the parameters.
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || std::strchr("/._-~", ch)) {
      uri.push_back(static_cast<char>(ch));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[ch >> 4]);
      uri.push_back(kHex[ch & 15]);
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Zero is drawn again because it stands for "no identity yet" in Check() and for "any" in
// expectedIdentity.
uint32_t NewIdentity() {
  std::random_device device;
  uint32_t id = 0;
  while (id == 0) id = device() & 0x7fffffffu;  // user_version is a signed 32-bit number
  return id;
}

}  // namespace

PrefsConnection::~PrefsConnection() {
  // Statements go before the connection they belong to. This also runs for a half-opened
  // connection, where finalizing a null statement does nothing.
  for (sqlite3_stmt* s : {select_, upsert_, erase_, eraseAll_, begin_, commit_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

PrefsConnection::Failure PrefsConnection::Fail(int code, std::string why) const {
  Failure f;
  f.code = code;
  f.why = std::move(why);
  f.damaged = IsDamage(code);
  // SQLite may open a write-protected file read-only although read-write was asked for, so the
  // connection itself is questioned as well as the code.
  f.readOnly =
      (code & 0xff) == SQLITE_READONLY || (mode_ == Mode::ReadWrite && db_ && sqlite3_db_readonly(db_, "main") == 1);
  return f;
}

PrefsConnection::Failure PrefsConnection::Describe(int code) const {
  // SQLite keeps one message per connection, that of its latest call, so ask before making another
  // call; a null db_ after an open means that no handle could be allocated.
  return Fail(code, db_ ? sqlite3_errmsg(db_) : "out of memory");
}

int PrefsConnection::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int PrefsConnection::Pragma(const char* sql, std::string& result) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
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

// Joins the column names in table order, each followed by ';', so the earlier table gives
// "key;kind;value;" and a missing one gives an empty string.
int PrefsConnection::Columns(std::string& columns, bool& anyTable) {
  columns.clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(stmt, 0);
    columns += std::string(name ? reinterpret_cast<const char*>(name) : "") + ";";
    // A row sets rc back to OK to keep the loop going; it ends on SQLITE_DONE or on an error,
    // which the test after the loop tells apart.
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  std::string tables;
  rc = Pragma("SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables);
  anyTable = tables != "0";
  return rc;
}

std::unique_ptr<PrefsConnection> PrefsConnection::Open(const std::string& path, Mode mode, Failure& failure,
                                                       uint32_t expectedIdentity) {
  std::unique_ptr<PrefsConnection> c(new PrefsConnection());
  c->mode_ = mode;
  auto fail = [&](Failure f) -> std::unique_ptr<PrefsConnection> {
    failure = std::move(f);
    return nullptr;
  };
  int rc = mode == Mode::ReadWrite
               ? sqlite3_open_v2(path.c_str(), &c->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
               : sqlite3_open_v2(ReadOnlyUri(path, mode == Mode::ReadOnlyImmutable).c_str(), &c->db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  // SQLite usually hands out a handle even when opening fails; the message is copied from it
  // before `c` is destroyed and closes it.
  if (rc != SQLITE_OK) return fail(c->Describe(rc));
  sqlite3_extended_result_codes(c->db_, 1);
  sqlite3_busy_timeout(c->db_, kBusyTimeoutMs);
  // Until the file has passed its checks nothing of a journal beside it may
  // reach the main file, not even the checkpoint of a close.
  sqlite3_db_config(c->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The function keeps the address of identity_, which stays valid because the object lives on the
  // heap and closes db_ in its own destructor.
  rc = sqlite3_create_function_v2(c->db_, "prefs_sum", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &c->identity_, RowSum,
                                  nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(c->Describe(rc));

  Failure checked;
  if (!c->Check(checked, expectedIdentity)) return fail(std::move(checked));
  if (!c->Prepare(checked)) return fail(std::move(checked));
  // Only a file that passed gets the normal checkpoint on close back; each earlier return closes
  // without one.
  sqlite3_db_config(c->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return c;
}

void PrefsConnection::KeepJournalOnClose() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool PrefsConnection::Check(Failure& failure, uint32_t expectedIdentity) {
  auto fail = [&](Failure f) {
    failure = std::move(f);
    return false;
  };
  // This failure carries readOnly, which is what makes PrefsStore try again in a read-only mode.
  if (mode_ == Mode::ReadWrite && sqlite3_db_readonly(db_, "main") == 1)
    return fail(Fail(SQLITE_READONLY, "the file cannot be written"));
  // Look before writing anything: a file that is not ours stays as it was.
  std::string result;
  // The argument 1 stops the check at the first problem, and a sound file answers the single row
  // "ok".
  int rc = Pragma("PRAGMA integrity_check(1)", result);
  if (rc != SQLITE_OK) return fail(Describe(rc));
  if (result != "ok") return fail(Fail(SQLITE_CORRUPT, "integrity check: " + result));

  std::string columns;
  bool anyTable = false;
  if ((rc = Columns(columns, anyTable)) != SQLITE_OK) return fail(Describe(rc));
  const bool fresh = columns.empty() && !anyTable;
  const bool earlier = columns == "key;kind;value;";
  // The comparison is exact, order included. A file with other tables but no prefs has empty
  // `columns` and anyTable true, so it is not fresh and ends here as damaged.
  if (!fresh && !earlier && columns != "key;kind;value;sum;") return fail(Fail(SQLITE_FORMAT, "it holds other tables"));
  if (fresh && readOnly()) return fail(Fail(SQLITE_READONLY, "a read-only file without a store"));

  std::string version;
  if ((rc = Pragma("PRAGMA user_version", version)) != SQLITE_OK) return fail(Describe(rc));
  // A negative user_version wraps to the same 32 bits that HeaderIdentity() reads from the raw
  // header: "-1" becomes 4294967295 in both.
  identity_ = static_cast<uint32_t>(std::strtoul(version.c_str(), nullptr, 10));
  if (expectedIdentity != 0 && identity_ != expectedIdentity) {
    Failure f = Fail(SQLITE_FORMAT, "its journal belongs to another database");
    f.foreignJournal = true;
    return fail(std::move(f));
  }
  hasSums_ = !earlier;

  if (!fresh) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, FirstBadRowQuery(hasSums_).c_str(), -1, &stmt, nullptr);
    // A row here is a broken row, and SQLITE_DONE means that no row broke a rule; the key is
    // copied out before the statement is finalized.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string badKey = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)
                             ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                             : "";
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW) return fail(Fail(SQLITE_CORRUPT, "the row " + badKey + " fails its check"));
    if (rc != SQLITE_DONE) return fail(Describe(rc));
  }
  // The steps below write to the file, so a read-only connection stops here and keeps an earlier
  // table without sums.
  if (readOnly()) return true;

  if ((rc = Pragma("PRAGMA journal_mode=WAL", result)) != SQLITE_OK) return fail(Describe(rc));
  // In WAL mode FULL syncs the journal at each commit, so a committed save survives a power loss.
  // The setting belongs to the connection and is made on every open.
  if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(Describe(rc));
  // A table with sums but identity 0 also goes through here: it gets an identity, and its sums are
  // then rewritten to match.
  if ((fresh || earlier || identity_ == 0) && !CreateOrMigrate(failure)) return false;
  return true;
}

// A new table, or sums for the earlier one, and the store's identity, in one
// transaction; another process may be doing the same at the same moment.
bool PrefsConnection::CreateOrMigrate(Failure& failure) {
  // The write lock is taken first and the columns and version are read again under it, since
  // another process may have finished the work after Check() looked. Each later step runs only
  // while rc is OK, so the first error falls through to the rollback.
  int rc = Exec("BEGIN IMMEDIATE");
  std::string columns;
  bool anyTable = false;
  if (rc == SQLITE_OK) rc = Columns(columns, anyTable);
  if (rc == SQLITE_OK && columns.empty() && !anyTable)
    rc = Exec(kCreateTable);
  else if (rc == SQLITE_OK && columns == "key;kind;value;")
    rc = Exec("ALTER TABLE prefs ADD COLUMN sum INTEGER");
  std::string version;
  if (rc == SQLITE_OK) rc = Pragma("PRAGMA user_version", version);
  if (rc == SQLITE_OK) {
    identity_ = static_cast<uint32_t>(std::strtoul(version.c_str(), nullptr, 10));
    if (identity_ == 0) {
      // This must precede the UPDATE, because prefs_sum reads identity_. The version is part of
      // the transaction, so a rollback takes it back in the file.
      identity_ = NewIdentity();
      rc = Exec(("PRAGMA user_version = " + std::to_string(identity_)).c_str());
    }
  }
  if (rc == SQLITE_OK)
    rc = Exec("UPDATE prefs SET sum = prefs_sum(key, kind, value) WHERE sum IS NOT prefs_sum(key, kind, value)");
  if (rc == SQLITE_OK) rc = Exec("COMMIT");
  if (rc != SQLITE_OK) {
    // The message is taken before ROLLBACK, which would replace it. Autocommit is on when BEGIN
    // failed or SQLite has already rolled back, and then there is nothing to undo.
    failure = Describe(rc);
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
  }
  hasSums_ = true;
  // The identity goes into the main file now, so that a journal found beside
  // it later can be told apart.
  Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  return true;
}

bool PrefsConnection::Prepare(Failure& failure) {
  // The third select column is 1 for a row that may be believed; a read-only earlier table has no
  // sums, so it gets a constant 1. In the upsert one binding feeds both the column and its sum, so
  // the two cannot differ.
  std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, hasSums_ ? "SELECT kind, value, sum IS prefs_sum(key, kind, value) FROM prefs WHERE key = ?1"
                          : "SELECT kind, value, 1 FROM prefs WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value, sum) VALUES (?1, ?2, ?3, prefs_sum(?1, ?2, ?3))"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
  };
  for (auto& [stmt, sql] : statements) {
    // The skipped statements stay null, which Run() and Write() answer with SQLITE_READONLY.
    if (readOnly() && stmt != &select_) continue;  // nothing is written to a read-only store
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      failure = Describe(rc);
      return false;
    }
  }
  return true;
}

// A finished write steps to SQLITE_DONE, which becomes 0 because callers test for 0 alone.
int PrefsConnection::Run(sqlite3_stmt* stmt) {
  if (!stmt) return SQLITE_READONLY;
  StatementUse use(stmt);
  int rc = sqlite3_step(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<PrefsConnection::Value> PrefsConnection::Read(std::string_view key, std::optional<Failure>& failure) {
  StatementUse use(select_);
  BindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    failure = Describe(rc);
    return std::nullopt;
  }
  // The sum is checked again on each read, so damage that appears after opening is reported rather
  // than returned as a value.
  if (sqlite3_column_int(select_, 2) != 1) {
    failure = Fail(SQLITE_CORRUPT, "a row does not match its sum");
    return std::nullopt;
  }
  switch (sqlite3_column_int(select_, 0)) {
    case kKindInt: {
      sqlite3_int64 v = sqlite3_column_int64(select_, 1);
      // An out-of-range number reads as absent instead of being cut to 32 bits.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      return Value(static_cast<int>(v));
    }
    case kKindFloat:
      if (sqlite3_column_type(select_, 1) == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
      return Value(static_cast<float>(sqlite3_column_double(select_, 1)));
    case kKindString: {
      const unsigned char* text = sqlite3_column_text(select_, 1);
      int bytes = sqlite3_column_bytes(select_, 1);
      // The byte count, not a terminating zero, sets the length, so text with a zero inside comes
      // back whole.
      return Value(std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(bytes)));
    }
    default:
      return std::nullopt;
  }
}

int PrefsConnection::Begin() {
  return Run(begin_);
}
int PrefsConnection::EraseAll() {
  return Run(eraseAll_);
}
int PrefsConnection::Commit() {
  return Run(commit_);
}
void PrefsConnection::Rollback() {
  // Does nothing when no transaction is open, so it may follow a failed Begin() too.
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

int PrefsConnection::Write(std::string_view key, const std::optional<Value>& value) {
  if (!upsert_) return SQLITE_READONLY;
  // An empty value means delete; deleting a key that is not there still succeeds.
  if (!value) {
    BindText(erase_, 1, key);
    return Run(erase_);
  }
  BindText(upsert_, 1, key);
  if (auto* i = std::get_if<int>(&*value)) {
    sqlite3_bind_int(upsert_, 2, kKindInt);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (auto* f = std::get_if<float>(&*value)) {
    sqlite3_bind_int(upsert_, 2, kKindFloat);
    // Each float fits a double exactly, so 0.1f is stored as about 0.100000001490116 and the cast
    // in Read() gives the same float back.
    sqlite3_bind_double(upsert_, 3, *f);  // NaN is stored as NULL and read back as NaN
  } else {
    sqlite3_bind_int(upsert_, 2, kKindString);
    BindText(upsert_, 3, std::get<std::string>(*value));
  }
  return Run(upsert_);
}

}  // namespace platform::core
