// What the store's checks promise, against real SQLite files: a changed bit
// anywhere either leaves every value as it was written or moves the file
// aside; rows that break their kind, range or checksum are damage; damage
// found by a later read is handled like damage at start; a file that cannot
// be opened (busy, no permission) is left alone; a read-only folder is read;
// a -wal file of another database is not applied; an earlier store keeps
// its values.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/PrefsStore.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::core::LogCapture;
using platform::core::PrefsStore;
using testing_support::TempDir;

constexpr int kKeys = 40;

std::string Key(int i) {
  return "key" + std::to_string(i);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Writes the values every check below expects back, and closes the store
// (so everything is in the main file).
void MakeStore(const std::string& path, int base = 0) {
  PrefsStore store(path);
  for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), base + i * 1001);
  store.SetFloat("speed", 12.5f);
  store.SetString("name", "Ana");
  ASSERT_TRUE(store.Flush());
}

// True when `store` holds exactly what MakeStore(path, base) wrote.
bool HoldsTheStore(const PrefsStore& store, int base = 0) {
  for (int i = 0; i < kKeys; ++i)
    if (store.GetInt(Key(i), -1) != base + i * 1001) return false;
  return store.GetFloat("speed", -1.0f) == 12.5f && store.GetString("name") == "Ana";
}

// Runs one SQL text on the file through a connection of its own.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Runs `body` in a child process without the powers of root (when this is
// root), so that file permissions apply to it; fails when the body failed.
void AsOrdinaryUser(const std::string& folder, const std::function<void()>& body) {
  chmod(folder.c_str(), 0777);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the child failed (see above)";
}

class PrefsChecksTest : public ::testing::Test {
 protected:
  PrefsChecksTest() { platform::core::Log::SetStderr(false); }
  std::string StorePath() const { return dir.path() + "/prefs.sqlite"; }
  TempDir dir;
};

// One bit flipped at a time, all over the file: the store opened afterwards
// either holds every value as written (the bit was in unused space) or was
// moved aside as damaged with one log line. Never a changed or lost value.
TEST_F(PrefsChecksTest, AFlippedBitNeverChangesOrDropsAValueSilently) {
  TempDir made;
  const std::string original = made.path() + "/prefs.sqlite";
  MakeStore(original);
  const std::string bytes = ReadFile(original);
  ASSERT_GT(bytes.size(), 4000u);
  int intact = 0, movedAside = 0;
  for (size_t offset = 0; offset < bytes.size(); offset += 19) {
    SCOPED_TRACE("bit " + std::to_string(offset % 8) + " of byte " + std::to_string(offset));
    TempDir caseDir;
    const std::string path = caseDir.path() + "/prefs.sqlite";
    std::string flipped = bytes;
    flipped[offset] = static_cast<char>(flipped[offset] ^ (1 << (offset % 8)));
    WriteFile(path, flipped);
    LogCapture log;
    PrefsStore store(path);
    if (fs::exists(path + ".corrupt-1")) {
      ++movedAside;
      EXPECT_EQ(log.Count("is damaged"), 1);
      EXPECT_FALSE(store.HasKey(Key(0)));
    } else {
      ++intact;
      EXPECT_TRUE(HoldsTheStore(store)) << "a value changed or went missing without a word";
      EXPECT_TRUE(log.lines().empty());
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(movedAside, 0);
  EXPECT_GT(intact, 0);
}

struct BadRowCase {
  const char* name;
  const char* sql;  // run on a sound store
};

TEST_F(PrefsChecksTest, RowsThatBreakTheirKindRangeOrSumAreDamage) {
  const BadRowCase cases[] = {
      {"an unknown kind", "UPDATE prefs SET kind = 7 WHERE key = 'key1'"},
      {"text under an int kind", "UPDATE prefs SET value = 'x' WHERE key = 'key1'"},
      {"an int beyond 32 bits", "UPDATE prefs SET value = 4294967296 WHERE key = 'key1'"},
      {"a float beyond the float range", "UPDATE prefs SET value = 1e300 WHERE key = 'speed'"},
      {"a number under a string kind", "UPDATE prefs SET value = 5 WHERE key = 'name'"},
      {"a changed value with its old sum", "UPDATE prefs SET value = value + 1 WHERE key = 'key3'"},
      {"a changed key with its old sum", "UPDATE prefs SET key = 'kez3' WHERE key = 'key3'"},
      {"a row without a sum", "UPDATE prefs SET sum = NULL WHERE key = 'key4'"},
      {"a row of another store", "PRAGMA user_version = 12345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    const std::string path = caseDir.path() + "/prefs.sqlite";
    MakeStore(path);
    Sql(path, c.sql);
    LogCapture log;
    PrefsStore store(path);
    EXPECT_EQ(log.Count("is damaged"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_FALSE(store.HasKey(Key(0)));
  }
}

TEST_F(PrefsChecksTest, DamageFoundByALaterReadIsHandledLikeDamageAtStart) {
  MakeStore(StorePath());
  PrefsStore store(StorePath());
  ASSERT_EQ(store.GetInt(Key(2)), 2002);
  // Another writer changes a value behind the store's back, without its sum.
  Sql(StorePath(), "UPDATE prefs SET value = 999 WHERE key = 'key5'");
  LogCapture log;
  EXPECT_EQ(store.GetInt(Key(5), -1), -1) << "the damaged value is not taken";
  EXPECT_EQ(log.Count("is damaged (found while reading)"), 1);
  EXPECT_EQ(log.Count("moved it to " + StorePath() + ".corrupt-1 and started an empty store"), 1);
  EXPECT_FALSE(store.HasKey(Key(2)));
  // Later saves go to the new store and last.
  store.SetInt("MyMoney", 50);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(log.lines().size(), 1u);
  PrefsStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("MyMoney"), 50);
}

TEST_F(PrefsChecksTest, ABusyStoreIsLeftAloneAndReadNextTime) {
  MakeStore(StorePath());
  const std::string before = ReadFile(StorePath());
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET kind = kind",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    PrefsStore store(StorePath());
    EXPECT_EQ(log.Count("Prefs: could not open"), 1);
    EXPECT_EQ(log.Count("keeping preferences in memory"), 1);
    EXPECT_FALSE(fs::exists(StorePath() + ".corrupt-1")) << "busy is not damaged";
    store.SetInt("k", 1);
    EXPECT_FALSE(store.Flush());
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  LogCapture log;
  PrefsStore store(StorePath());
  EXPECT_TRUE(HoldsTheStore(store));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsChecksTest, AStoreWithoutReadPermissionIsLeftAlone) {
  MakeStore(StorePath());
  chmod(StorePath().c_str(), 0);
  AsOrdinaryUser(dir.path(), [&] {
    LogCapture log;
    PrefsStore store(StorePath());
    EXPECT_EQ(log.Count("Prefs: could not open " + StorePath()), 1);
    EXPECT_EQ(log.Count("keeping preferences in memory"), 1);
    EXPECT_FALSE(fs::exists(StorePath() + ".corrupt-1")) << "no permission is not damage";
    EXPECT_TRUE(fs::exists(StorePath()));
  });
  chmod(StorePath().c_str(), 0644);
  PrefsStore store(StorePath());
  EXPECT_TRUE(HoldsTheStore(store)) << "the progress is still there";
}

TEST_F(PrefsChecksTest, AReadOnlyFolderIsReadAndNeverWritten) {
  MakeStore(StorePath());
  const std::string before = ReadFile(StorePath());
  chmod(dir.path().c_str(), 0555);
  AsOrdinaryUser(dir.path(), [&] {
    chmod(dir.path().c_str(), 0555);  // (the helper opened it for the child)
    LogCapture log;
    PrefsStore store(StorePath());
    EXPECT_TRUE(HoldsTheStore(store)) << "a readable store is read";
    EXPECT_TRUE(store.readOnly());
    EXPECT_EQ(log.Count("cannot be written"), 1);
    store.SetInt(Key(0), 5);
    EXPECT_EQ(store.GetInt(Key(0)), 5) << "changes last this run";
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count("Prefs: could not save"), 1);
  });
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadFile(StorePath()), before);
  EXPECT_FALSE(fs::exists(StorePath() + ".corrupt-1"));
}

// A -wal of another store beside this one: copied while the other store
// has committed work in it. `rows` decides how much that work changes.
void LeaveAnotherStoresJournal(const std::string& path, int rows) {
  TempDir other;
  const std::string otherPath = other.path() + "/prefs.sqlite";
  MakeStore(otherPath, 500000);
  PrefsStore writer(otherPath);
  for (int i = 0; i < rows; ++i) writer.SetString("other" + std::to_string(i), std::string(300, 'o'));
  writer.SetInt(Key(1), 777);
  ASSERT_TRUE(writer.Flush());
  ASSERT_GT(fs::file_size(otherPath + "-wal"), 0u);
  fs::copy_file(otherPath + "-wal", path + "-wal", fs::copy_options::overwrite_existing);
}

TEST_F(PrefsChecksTest, AJournalOfAnotherDatabaseIsNotApplied) {
  for (int rows : {0, 60}) {  // its pages only, or a grown file with its own header
    SCOPED_TRACE(rows);
    TempDir caseDir;
    const std::string path = caseDir.path() + "/prefs.sqlite";
    MakeStore(path);
    LeaveAnotherStoresJournal(path, rows);
    LogCapture log;
    {
      PrefsStore store(path);
      EXPECT_TRUE(HoldsTheStore(store)) << "this store's own values, not the other's";
      EXPECT_EQ(log.Count("does not belong to it"), 1);
      EXPECT_EQ(log.lines().size(), 1u);
      EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
      EXPECT_TRUE(fs::exists(path + "-wal.stray-1")) << "the journal is kept, set aside";
      store.SetInt("after", 1);
      EXPECT_TRUE(store.Flush());
    }
    PrefsStore reopened(path);
    EXPECT_TRUE(HoldsTheStore(reopened));
    EXPECT_EQ(reopened.GetInt("after"), 1);
  }
}

// The store written before rows had sums keeps its values; the sums are
// added on the first open for writing.
TEST_F(PrefsChecksTest, AStoreOfTheEarlierTableKeepsItsValues) {
  Sql(StorePath(),
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
      "INSERT INTO prefs VALUES ('MyMoney', 0, 1100), ('SNS', 1, 12.5), ('name', 2, 'Ana'), ('nan', 1, NULL)");
  LogCapture log;
  {
    PrefsStore store(StorePath());
    EXPECT_EQ(store.GetInt("MyMoney"), 1100);
    EXPECT_EQ(store.GetFloat("SNS"), 12.5f);
    EXPECT_EQ(store.GetString("name"), "Ana");
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    store.SetInt("MyMoney", 1200);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_TRUE(log.lines().empty());
  PrefsStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("MyMoney"), 1200);
  EXPECT_EQ(reopened.GetString("name"), "Ana");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
