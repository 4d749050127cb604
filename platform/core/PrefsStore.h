#pragma once
// The persistent key-value store on SQLite. Reads see pending writes at
// once; Flush() commits every pending write in one transaction and is
// durable when it returns (WAL journal, synchronous FULL). Keys and values
// are always bound as statement parameters.
//
// A damaged file (not a store, a failed integrity check, a row that fails
// its kind, range or checksum check; see PrefsConnection), found when it is
// opened or later by a read or a commit, is moved aside and replaced by an
// empty store, with one log line. A file that exists but cannot be opened
// for another reason (no permission, busy) is left alone and the values live
// in memory for the run; a store that can be read but not written (a
// read-only data folder) is opened read-only. A -wal file beside the store
// that belongs to another database is moved aside unread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::core {

class PrefsConnection;
struct PrefsFailure;

class PrefsStore {
 public:
  // Opens or creates the store file; creates missing parent folders.
  explicit PrefsStore(std::string path);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A value of another type than asked for reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits all pending writes atomically. False (with a log line) if the
  // commit failed; the pending writes are then kept for the next flush.
  // While a batch is open the commit waits for the batch's end (true).
  bool Flush();
  // A batch groups the flushes of one action into one commit: BeginBatch
  // opens it (nested batches join the outermost), EndBatch closes it and,
  // for the outermost, commits everything pending; its result is Flush's.
  void BeginBatch();
  bool EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }
  bool hasPendingWrites() const;
  // True when the store is a file opened read-only (every flush fails).
  bool readOnly() const;
  // Runs after every flush that committed something.
  void SetAfterFlush(std::function<void()> hook) { afterFlush_ = std::move(hook); }
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Open();
  std::unique_ptr<PrefsConnection> OpenConnection(uint32_t expectedIdentity, PrefsFailure& failure);
  // Damage: the file (with its companions) moved aside, an empty store in
  // its place; one log line saying `when` it was found and why.
  void StartOver(const std::string& why, const char* when) const;
  bool Commit();
  bool TryCommit(int& rc);
  void Put(std::string_view key, std::optional<Value> value);
  std::optional<Value> Lookup(std::string_view key) const;
  std::optional<Value> ReadStored(std::string_view key) const;

  std::string path_;
  mutable std::unique_ptr<PrefsConnection> db_;  // empty: kept in memory only (logged once)
  bool clearAll_ = false;                        // a DeleteAll is pending
  // Writes not yet committed, by key; an empty value deletes the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  mutable bool readErrorLogged_ = false;
  int batchDepth_ = 0;
  std::function<void()> afterFlush_;
};

}  // namespace platform::core
