/*
 * Hashes the rows of an SQLite file into one 64-bit number. Tables are visited by name and rows
 * sorted by their first column, and each column is fed in as text with a type prefix. A table
 * whose query cannot be prepared is skipped, and a store that yields no rows gives 0.
 */
#include "platform/core/StoreFingerprint.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::core {

namespace {

class Fnv {
 public:
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 1099511628211ull;
    }
  }
  void Text(const std::string& s) {
    uint64_t n = s.size();
    // The length goes in first so that "ab", "c" and "a", "bc" feed different bytes.
    Bytes(&n, sizeof n);
    Bytes(s.data(), s.size());
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

std::string ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  std::string kind = std::to_string(sqlite3_column_type(st, column));
  // SQL NULL comes back as a null pointer, which must not reach std::string.
  return kind + ":" + (text ? reinterpret_cast<const char*>(text) : "");
}

}  // namespace

uint64_t StoreFingerprint(const std::string& storePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(storePath, ec)) return 0;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a connection even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return 0;
  }
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr) ==
      SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  Fnv h;
  uint64_t rows = 0;
  for (const std::string& table : tables) {
    std::string quoted = "\"";
    // A table name cannot be bound as a parameter, so it is quoted with inner quotes doubled: a"b
    // becomes "a""b".
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    std::string sql = "SELECT * FROM " + quoted + " ORDER BY 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      continue;
    }
    bool named = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
      // The name is hashed with the first row, so an empty table gives the same value as no table.
      if (!named) h.Text(table);
      named = true;
      ++rows;
      int columns = sqlite3_column_count(st);
      for (int c = 0; c < columns; ++c) h.Text(ColumnText(st, c));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows == 0 ? 0 : h.value();
}

}  // namespace platform::core
