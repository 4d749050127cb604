#pragma once
// One SQLite connection to a store file, with the checks that decide whether
// the file is a sound store, the row checksum and the prepared statements
// PrefsStore uses. Internal to platform/core (PrefsStore is the interface).
//
// A sound store is one table `prefs(key, kind, value, sum)` that passes the
// full integrity check, whose every row has a text key, a known kind, a
// value of that kind in its range (int: 32 bits; float: the float range,
// NULL for NaN) and a `sum` that matches the row. The sum is a CRC-32 of
// the store's identity (a random number kept as the file's user_version),
// the kind, the key and the value, so a changed bit in any of them, or a
// row that comes from another store, is found. A store of the earlier
// three-column table is given its sums once, when it is opened for writing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::core {

// Why an open, a read or a commit failed. `damaged`: the file is not a
// sound store (malformed, foreign, a failed check); otherwise the failure
// says nothing about the file (busy, locked, no permission, disk full).
struct PrefsFailure {
  int code = 0;
  std::string why;
  bool damaged = false;
  bool readOnly = false;        // the file or its folder cannot be written
  bool foreignJournal = false;  // the -wal beside it gives another identity
};

class PrefsConnection {
 public:
  using Value = std::variant<int, float, std::string>;

  using Failure = PrefsFailure;

  enum class Mode { ReadWrite, ReadOnly, ReadOnlyImmutable };

  // Opens and checks `path`; creates the table in a file without tables
  // (read-write only). Null with `failure` filled when it is not usable.
  // `expectedIdentity` (0: any) is the identity in the main file's own
  // header: a journal beside it that changes it is another database's.
  static std::unique_ptr<PrefsConnection> Open(const std::string& path, Mode mode, Failure& failure,
                                               uint32_t expectedIdentity);
  ~PrefsConnection();
  PrefsConnection(const PrefsConnection&) = delete;
  PrefsConnection& operator=(const PrefsConnection&) = delete;

  bool readOnly() const { return mode_ != Mode::ReadWrite; }
  uint32_t identity() const { return identity_; }

  // The stored value of `key`: empty when absent; `failure` set (and empty)
  // when the read failed or the row does not match its sum.
  std::optional<Value> Read(std::string_view key, std::optional<Failure>& failure);

  // One transaction: Begin, any Write / EraseAll, Commit. Each answers an
  // SQLite result code (0 = OK); Rollback ends a failed one.
  int Begin();
  int Write(std::string_view key, const std::optional<Value>& value);
  int EraseAll();
  int Commit();
  void Rollback();
  // The failure behind the last result code `code`.
  Failure Describe(int code) const;
  // Closing will leave the journal beside the file as it is (a damaged
  // file is moved aside as it was found).
  void KeepJournalOnClose();

 private:
  PrefsConnection() = default;
  int Exec(const char* sql);
  int Pragma(const char* sql, std::string& result);
  int Columns(std::string& columns, bool& anyTable);
  // The checks of a sound store; false with `failure` set.
  bool Check(Failure& failure, uint32_t expectedIdentity);
  bool CreateOrMigrate(Failure& failure);
  bool Prepare(Failure& failure);
  int Run(sqlite3_stmt* stmt);
  Failure Fail(int code, std::string why) const;

  sqlite3* db_ = nullptr;
  Mode mode_ = Mode::ReadWrite;
  uint32_t identity_ = 0;
  bool hasSums_ = true;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

}  // namespace platform::core
