/*
 * Keeps preferences as a layer of unsaved changes over an SQLite connection: setters touch only
 * pending_ and clearAll_, and getters look there before the file. Commit() writes both in one
 * transaction and clears them only after it succeeds, so a failed save can be repeated. While db_
 * is null, reads see pending changes or defaults, and saving a change answers false. Damage found
 * on opening, reading or saving leads to StartOver(), which moves the file aside and tries an
 * empty one, leaving the pending changes alone.
 */
#include "platform/core/PrefsStore.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/PrefsConnection.h"
#include "platform/core/PrefsFiles.h"

namespace fs = std::filesystem;

namespace platform::core {
namespace {

const std::string kMemoryOnly = "; keeping preferences in memory for this run";

}  // namespace

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {
  Open();
}

PrefsStore::~PrefsStore() = default;

bool PrefsStore::readOnly() const {
  return db_ && db_->readOnly();
}

// Read-write first; a file or folder that cannot be written is opened
// read-only (through the journal beside it when that can be read, else as
// an unchanging file).
std::unique_ptr<PrefsConnection> PrefsStore::OpenConnection(uint32_t expectedIdentity, PrefsFailure& failure) {
  using Mode = PrefsConnection::Mode;
  auto c = PrefsConnection::Open(path_, Mode::ReadWrite, failure, expectedIdentity);
  if (c || !failure.readOnly) return c;
  for (Mode mode : {Mode::ReadOnly, Mode::ReadOnlyImmutable}) {
    PrefsFailure readOnlyFailure;
    c = PrefsConnection::Open(path_, mode, readOnlyFailure, expectedIdentity);
    if (c) return c;
    // A verdict about the file itself replaces the read-write failure, so that Open() can act on
    // it; any other failure lets the next mode try.
    if (readOnlyFailure.damaged || readOnlyFailure.foreignJournal) {
      failure = readOnlyFailure;
      break;
    }
  }
  return nullptr;
}

void PrefsStore::Open() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  const bool present = fs::exists(fs::symlink_status(path_, ec));
  if (present && fs::is_directory(path_, ec)) {
    StartOver("it is a folder", "");
    return;
  }
  std::string why;
  // An unreadable file is not treated as damaged: it stays where it is, and db_ stays null.
  if (present && !prefs_files::Readable(path_, why)) {
    Log::Line("Prefs: could not open " + path_ + " (" + why + ")" + kMemoryOnly);
    return;
  }

  // The identity in the main file's own header, to tell a journal beside it
  // that belongs to another database.
  const uint32_t identity = present ? prefs_files::HeaderIdentity(path_) : 0;
  // Measured before connecting, because opening in WAL mode can itself create this file.
  const bool journal = prefs_files::SizeOf(path_ + "-wal") > 0;
  PrefsFailure failure;
  db_ = OpenConnection(identity, failure);
  // Needs a nonzero identity, since with 0 any journal would be accepted and none could be called
  // foreign.
  if (!db_ && journal && identity != 0 && (failure.foreignJournal || failure.damaged)) {
    // Without the journal the file may be sound: set the journal aside unread.
    const std::string aside = prefs_files::FreeName(path_ + "-wal", ".stray-");
    fs::rename(path_ + "-wal", aside, ec);
    if (!ec) {
      fs::remove(path_ + "-shm", ec);  // the journal's index, rebuilt from the file
      PrefsFailure without;
      db_ = OpenConnection(identity, without);
      if (db_) {
        Log::Line("Prefs: the journal beside " + path_ + " does not belong to it (" + failure.why + "); moved it to " +
                  aside);
      } else {
        // This failure describes the main file alone, so it decides below whether that file is
        // moved aside.
        failure = without;
      }
    }
  }
  if (db_) {
    if (db_->readOnly())
      Log::Line("Prefs: " + path_ + " cannot be written; reading it, and changes last this run only");
    return;
  }
  // A locked or otherwise unavailable file is left in place for a later run; only damage leads to
  // StartOver().
  if (!present || !(failure.damaged || failure.foreignJournal)) {
    Log::Line("Prefs: could not open " + path_ + " (" + failure.why + ")" + kMemoryOnly);
    return;
  }
  StartOver(failure.why, "");
}

void PrefsStore::StartOver(const std::string& why, const char* when) const {
  // Must come before the reset, which closes the connection and would otherwise merge the journal
  // into the file. The rename below then works on a closed database.
  if (db_) db_->KeepJournalOnClose();
  db_.reset();
  const std::string what = "Prefs: " + path_ + " is damaged" + when + " (" + why + ")";
  const std::string aside = prefs_files::FreeName(path_, ".corrupt-");
  std::string moveFailure;
  if (!prefs_files::MoveWithCompanions(path_, aside, moveFailure)) {
    Log::Line(what + " and could not be moved aside (" + moveFailure + ")" + kMemoryOnly);
    return;
  }
  PrefsFailure second;
  // Identity 0 accepts any, as the new file has none until it is created.
  db_ = PrefsConnection::Open(path_, PrefsConnection::Mode::ReadWrite, second, 0);
  if (db_)
    Log::Line(what + "; moved it to " + aside + " and started an empty store");
  else
    Log::Line(what + "; moved it to " + aside + " but could not start a new one (" + second.why + ")" + kMemoryOnly);
}

// The last change to a key wins, and an empty value records a delete.
void PrefsStore::Put(std::string_view key, std::optional<Value> value) {
  auto it = pending_.find(key);
  if (it == pending_.end())
    pending_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

std::optional<PrefsStore::Value> PrefsStore::Lookup(std::string_view key) const {
  // A pending delete is returned as empty here, so the stored value it hides does not show
  // through.
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (clearAll_) return std::nullopt;
  return ReadStored(key);
}

std::optional<PrefsStore::Value> PrefsStore::ReadStored(std::string_view key) const {
  if (!db_) return std::nullopt;
  std::optional<PrefsFailure> failure;
  auto value = db_->Read(key, failure);
  if (!failure) return value;
  if (failure->damaged) {
    // Damage found while running is handled like damage found at start.
    StartOver(failure->why, " (found while reading)");
    return std::nullopt;
  }
  // Logged once per store object, as each further read could fail the same way.
  if (!readErrorLogged_) {
    readErrorLogged_ = true;
    Log::Line("Prefs: could not read " + path_ + " (" + failure->why + "); missing values read as defaults");
  }
  return std::nullopt;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  auto v = Lookup(key);
  // A value of another type counts as missing: a key set with SetString() gives GetInt() its
  // default.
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
  // Earlier changes are overtaken by the clearing; those made afterwards collect in pending_ and
  // are written after it.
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

// With two nested batches the inner end takes the depth from 2 to 1 and Flush() only defers; the
// outer end takes it to 0 and commits.
bool PrefsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  return Flush();
}

bool PrefsStore::TryCommit(int& rc) {
  rc = db_->Begin();
  // Erasing must come before the writes, because pending_ then holds only changes made after
  // DeleteAll().
  if (rc == 0 && clearAll_) rc = db_->EraseAll();
  for (auto it = pending_.begin(); rc == 0 && it != pending_.end(); ++it) rc = db_->Write(it->first, it->second);
  if (rc == 0) rc = db_->Commit();
  if (rc != 0) db_->Rollback();
  return rc == 0;
}

bool PrefsStore::Commit() {
  // With nothing pending the answer is true even without a usable file.
  if (!hasPendingWrites()) return true;
  if (!db_) return false;  // kept in memory only; said so when opening
  if (db_->readOnly()) {
    Log::Line("Prefs: could not save " + path_ + " (it cannot be written); the changes are kept for the next save");
    return false;
  }
  int rc = 0;
  bool done = TryCommit(rc);
  if (!done) {
    PrefsFailure failure = db_->Describe(rc);
    if (failure.damaged) {
      // Damage found by a commit: the same as at start, then the commit again
      // on the empty store.
      StartOver(failure.why, " (found while saving)");
      // The new store receives only the pending changes; the old rows remain in the file set
      // aside. If no new store opened, the first failure is the one logged.
      done = db_ && TryCommit(rc);
      if (!done && db_) failure = db_->Describe(rc);
    }
    if (!done) {
      Log::Line("Prefs: could not save " + path_ + " (" + failure.why + "); the changes are kept for the next save");
      return false;
    }
  }
  // Cleared before the callback runs, so it sees no pending writes, and a change it makes is kept
  // for the next save.
  pending_.clear();
  clearAll_ = false;
  if (afterFlush_) afterFlush_();
  return true;
}

}  // namespace platform::core
