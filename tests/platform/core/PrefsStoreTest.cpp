// The persistent store against real SQLite files: typed values across a
// reopen, pending writes against a second reader, deletes, failed commits and
// files that are not a store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/PrefsStore.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::core::LogCapture;
using platform::core::PrefsStore;
using testing_support::TempDir;

using Stored = std::variant<int, float, std::string>;

// One row of the round-trip table. The active alternative of `value` picks the setter that writes
// the row and the getter that must return it.
struct TypedCase {
  std::string key;
  Stored value;
};

// Values of every type, including edges that a text-built statement or a
// lossy column type would break.
const std::vector<TypedCase>& TypedCases() {
  // Built once and returned by reference, so the write loop and both read-back loops walk the same
  // rows.
  static const std::vector<TypedCase> cases = {
      {"zero", 0},
      {"negative", -17},
      {"intMin", INT_MIN},
      {"intMax", INT_MAX},
      {"floatWhole", 3.0f},
      {"floatSmall", -2.5e-8f},
      {"floatTenth", 0.1f},
      {"floatInfinite", std::numeric_limits<float>::infinity()},
      {"empty", std::string()},
      {"digits", std::string("0042")},
      {"quotes", std::string("it's \"quoted\"'); DROP TABLE prefs; --")},
      {"utf8", std::string("\xE5\x9F\x8E\xE5\xB8\x82 se\xC3\xB1or \xF0\x9F\x9A\x97")},
      {"long", std::string(20000, 'x')},
      {"key with 'quotes'; DELETE FROM prefs; --", 7},
      {"", std::string("empty key")},
  };
  return cases;
}

// Expects the store to hold `expected` under `key` with exactly that type:
// the getters of the two other types give their defaults.
void ExpectTyped(const PrefsStore& store, const TypedCase& c) {
  SCOPED_TRACE("key \"" + c.key + "\"");
  // HasKey is checked apart from the getters, since a getter alone cannot tell a missing key from
  // one stored under another type.
  EXPECT_TRUE(store.HasKey(c.key));
  if (auto* i = std::get_if<int>(&c.value)) {
    // The defaults -5, -5.5f and "default" appear as values nowhere in the table, so a default
    // coming back can't be mistaken for a stored value.
    EXPECT_EQ(store.GetInt(c.key, -5), *i);
    EXPECT_EQ(store.GetFloat(c.key, -5.5f), -5.5f);
    EXPECT_EQ(store.GetString(c.key, "default"), "default");
  } else if (auto* f = std::get_if<float>(&c.value)) {
    // An exact comparison on purpose: 0.1f has to return as the same float, which a column rounded
    // to a few decimal digits would not give.
    EXPECT_EQ(store.GetFloat(c.key, -5.5f), *f);
    EXPECT_EQ(store.GetInt(c.key, -5), -5);
    EXPECT_EQ(store.GetString(c.key, "default"), "default");
  } else {
    EXPECT_EQ(store.GetString(c.key, "default"), std::get<std::string>(c.value));
    EXPECT_EQ(store.GetInt(c.key, -5), -5);
    EXPECT_EQ(store.GetFloat(c.key, -5.5f), -5.5f);
  }
}

void Set(PrefsStore& store, const TypedCase& c) {
  // get_if returns null unless that alternative is active; with int and float ruled out, only the
  // string is left for the last branch.
  if (auto* i = std::get_if<int>(&c.value)) store.SetInt(c.key, *i);
  else if (auto* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
  else store.SetString(c.key, std::get<std::string>(c.value));
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Truncation replaces old contents, and empty `bytes` still creates a zero-length file. The
  // stream closes on return, so a store opened next sees the data.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  PrefsStoreTest() { platform::core::Log::SetStderr(false); }
  std::string StorePath() const { return dir.path() + "/prefs.sqlite"; }

  // GoogleTest builds a new fixture object for each test, so no test finds another's store file
  // here.
  TempDir dir;
};

TEST_F(PrefsStoreTest, TypedValuesSurviveReopenInNewFolders) {
  // None of these three folders exists yet, so the store has to create the whole chain before it
  // can open its file.
  const std::string path = dir.path() + "/not/yet/there/prefs.sqlite";
  // Started before the first store opens, so the check for an empty log further down covers
  // creation, flush and reopening.
  LogCapture log;
  {
    PrefsStore store(path);
    for (auto& c : TypedCases()) Set(store, c);
    for (auto& c : TypedCases()) ExpectTyped(store, c);  // pending writes read at once
    EXPECT_TRUE(store.hasPendingWrites());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.hasPendingWrites());
  }
  // The first store is closed by now, so these values can only come from the file.
  PrefsStore reopened(path);
  for (auto& c : TypedCases()) ExpectTyped(reopened, c);
  EXPECT_FALSE(reopened.HasKey("never set"));
  EXPECT_EQ(reopened.GetInt("never set", 9), 9);
  EXPECT_TRUE(log.lines().empty());

  // The journal mode is kept in the file, so any connection can read it.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text belongs to the statement and is valid only until it is stepped again or finalized, so
  // it is compared first.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  // Finalize comes before close, because sqlite3_close refuses with SQLITE_BUSY while a statement
  // is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
}

TEST_F(PrefsStoreTest, AnotherTypeReplacesTheOldOne) {
  {
    PrefsStore store(StorePath());
    store.SetInt("k", 4);
    ASSERT_TRUE(store.Flush());
    store.SetFloat("k", 4.0f);  // pending float over a stored int
    // The pending float must hide the int 4 still in the file: falling through to the stored row
    // would give 4 here instead of -1.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("k", -1.0f), 4.0f);
    ASSERT_TRUE(store.Flush());
  }
  PrefsStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("k", -1), -1);
  EXPECT_EQ(reopened.GetFloat("k", -1.0f), 4.0f);
}

TEST_F(PrefsStoreTest, PendingWritesAreInvisibleToASecondReaderUntilFlush) {
  PrefsStore writer(StorePath());
  writer.SetInt("kept", 1);
  writer.SetInt("deleted", 2);
  ASSERT_TRUE(writer.Flush());

  // Opened after the first flush, so it starts from kept = 1 and deleted = 2, and it stays open
  // across the second flush.
  PrefsStore reader(StorePath());
  writer.SetInt("kept", 10);
  writer.SetFloat("speed", 1.5f);
  writer.SetString("name", "Ana");
  writer.DeleteKey("deleted");

  EXPECT_EQ(writer.GetInt("kept"), 10);
  EXPECT_FALSE(writer.HasKey("deleted"));
  // The same keys now give two answers: the writer sees its pending 10, the reader the committed
  // 1.
  EXPECT_EQ(reader.GetInt("kept"), 1);
  EXPECT_EQ(reader.GetInt("deleted"), 2);
  EXPECT_FALSE(reader.HasKey("speed"));
  EXPECT_FALSE(reader.HasKey("name"));

  ASSERT_TRUE(writer.Flush());
  // The reader was not reopened, so it must look at the file again rather than answer from values
  // remembered before the flush.
  EXPECT_EQ(reader.GetInt("kept"), 10);
  EXPECT_FALSE(reader.HasKey("deleted"));
  EXPECT_EQ(reader.GetFloat("speed"), 1.5f);
  EXPECT_EQ(reader.GetString("name"), "Ana");
}

TEST_F(PrefsStoreTest, DeletesBeforeAndAfterFlush) {
  PrefsStore store(StorePath());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  store.SetInt("unsaved", 4);
  store.DeleteKey("unsaved");  // deleted before it was ever flushed
  EXPECT_FALSE(store.HasKey("unsaved"));
  ASSERT_TRUE(store.Flush());

  store.DeleteKey("a");  // deleted after it was flushed
  EXPECT_FALSE(store.HasKey("a"));
  ASSERT_TRUE(store.Flush());
  {
    // Opened beside the live `store`, which shows that the deletes are in the file and not just in
    // that object's pending state.
    PrefsStore reopened(StorePath());
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("unsaved"));
    EXPECT_EQ(reopened.GetInt("b"), 2);
    EXPECT_EQ(reopened.GetInt("c"), 3);
  }

  // DeleteAll hides every stored key at once; writes after it survive it.
  store.DeleteAll();
  store.SetInt("after", 5);
  // "b" could come back in two ways, as the stored 2 or as the pending 20. The delete has to
  // cancel the pending write without uncovering the stored row.
  store.SetInt("b", 20);
  store.DeleteKey("b");
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("after"), 5);
  {
    PrefsStore other(StorePath());
    EXPECT_EQ(other.GetInt("c"), 3);  // nothing committed yet
  }
  // The wipe has to take effect before the writes made after it; in the other order "after" would
  // be erased as well.
  ASSERT_TRUE(store.Flush());
  PrefsStore reopened(StorePath());
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_FALSE(reopened.HasKey("c"));
  EXPECT_EQ(reopened.GetInt("after"), 5);
}

TEST_F(PrefsStoreTest, FailedCommitLogsAndKeepsTheWritesForTheNextFlush) {
  PrefsStore store(StorePath());
  store.SetInt("old", 1);
  ASSERT_TRUE(store.Flush());

  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &locker), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Another
  // connection can still read, but its attempt to write fails as busy.
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  store.SetInt("new", 2);
  store.DeleteKey("old");
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Prefs: could not save"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  // The failed batch stays pending as a whole: the new value still reads back and the deleted key
  // stays hidden, although the file holds neither change.
  EXPECT_TRUE(store.hasPendingWrites());
  EXPECT_EQ(store.GetInt("new"), 2);
  EXPECT_FALSE(store.HasKey("old"));

  ASSERT_EQ(sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(locker);
  // Nothing is set again between the two flushes, so this one can succeed with the right contents
  // only if the first kept its batch.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.hasPendingWrites());
  PrefsStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("new"), 2);
  EXPECT_FALSE(reopened.HasKey("old"));
}

// Builds a real store with enough rows to span many pages, then cuts it.
void MakeTruncatedStore(const std::string& path) {
  {
    PrefsStore store(path);
    // 400 values of 200 characters make 80,000 bytes of text, far more than one database page. The
    // fill letter cycles through a to z, so key0 and key26 both hold 'a'.
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(store.Flush());
  }
  // The last connection to close normally copies the journal into the main file and removes it.
  // Rows still in a "-wal" file would escape the cut below.
  ASSERT_FALSE(fs::exists(path + "-wal")) << "closing should have checkpointed the journal";
  // Half the file keeps the SQLite header at the front, so it still looks like a database while
  // pages it refers to are gone.
  fs::resize_file(path, fs::file_size(path) / 2);
}

// Produces a perfectly valid SQLite file, so only its tables can show that it is not a store. It
// returns void because the ASSERT macros need that.
void MakeForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

struct BadFileCase {
  const char* name;
  // A plain function pointer, which takes both the named helpers and the lambdas, as those capture
  // nothing.
  void (*make)(const std::string& path);
};

TEST_F(PrefsStoreTest, AFileThatIsNotAStoreIsMovedAsideOnce) {
  const BadFileCase cases[] = {
      {"garbage bytes", [](const std::string& p) { WriteFile(p, std::string(3000, '\x5a') + "not a database"); }},
      {"truncated database", MakeTruncatedStore},
      {"foreign tables", MakeForeignDatabase},
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the first free suffix is "-1" every time.
    TempDir caseDir;
    const std::string path = caseDir.path() + "/prefs.sqlite";
    c.make(path);
    ASSERT_TRUE(fs::exists(path));
    const bool isFile = fs::is_regular_file(path);
    // Read before the store opens, because afterwards this path holds the new, empty store. A
    // folder has no bytes to compare.
    const std::string before = isFile ? ReadFile(path) : std::string();

    LogCapture log;
    {
      PrefsStore store(path);
      EXPECT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.Count("moved it to " + path + ".corrupt-1 and started an empty store"), 1);
      // "key0" was a real key in the truncated case; finding it would mean the old rows were still
      // being read.
      EXPECT_FALSE(store.HasKey("key0"));
      store.SetInt("fresh", 1);
      EXPECT_TRUE(store.Flush());
    }
    ASSERT_TRUE(fs::exists(path + ".corrupt-1"));
    if (isFile) {
      // Compared inside EXPECT_TRUE, so a mismatch prints the message and not thousands of binary
      // bytes.
      EXPECT_TRUE(ReadFile(path + ".corrupt-1") == before) << "the moved file must keep its bytes";
    }

    // Cleared so that the last check counts only what the second opening logs: the replacement
    // must be accepted, not moved aside again.
    log.Clear();
    PrefsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(PrefsStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
  // The first suffix is already taken, so the search for a free name has to go on to "-2".
  WriteFile(StorePath() + ".corrupt-1", "first");
  WriteFile(StorePath(), "second, not a database either, long enough to have a header ......... ok");
  LogCapture log;
  PrefsStore store(StorePath());
  EXPECT_EQ(log.Count("moved it to " + StorePath() + ".corrupt-2"), 1);
  EXPECT_EQ(ReadFile(StorePath() + ".corrupt-1"), "first");
  EXPECT_TRUE(fs::exists(StorePath() + ".corrupt-2"));
}

TEST_F(PrefsStoreTest, AnEmptyFileIsAFreshStore) {
  // SQLite treats a zero-length file as an empty database, so there is nothing to move aside or
  // report.
  WriteFile(StorePath(), "");
  LogCapture log;
  PrefsStore store(StorePath());
  store.SetInt("k", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(fs::exists(StorePath() + ".corrupt-1"));
}

TEST_F(PrefsStoreTest, WithoutAUsableFolderTheStoreWorksInMemory) {
  WriteFile(dir.path() + "/plain-file", "a file where a folder should be");
  LogCapture log;
  // The parent of this path is a regular file, so the folder can be neither found nor created.
  PrefsStore store(dir.path() + "/plain-file/prefs.sqlite");
  EXPECT_EQ(log.Count("keeping preferences in memory"), 1);
  store.SetFloat("volume", 0.5f);
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  // Flush reports false because nothing reached the disk, yet the value must remain readable from
  // memory.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("volume"));
  // Still the single line from opening: neither the failed flush nor DeleteAll adds another.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(ReadFile(dir.path() + "/plain-file"), "a file where a folder should be");
}

}  // namespace
