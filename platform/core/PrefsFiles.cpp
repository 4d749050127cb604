/*
 * Inspects and moves the store's files with plain file calls, outside SQLite, and reports failures
 * as false, 0 or a message.
 */
#include "platform/core/PrefsFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::core::prefs_files {

namespace {
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr char kHeaderMagic[] = "SQLite format 3";  // and its terminating zero
constexpr long kUserVersionOffset = 60;
}  // namespace

std::string FreeName(const std::string& path, const std::string& tag) {
  // With "<path>.corrupt-1" taken, the answer ends in ".corrupt-2". symlink_status does not follow
  // links, so a dangling link also counts as taken.
  for (int n = 1;; ++n) {
    std::string candidate = path + tag + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

bool MoveWithCompanions(const std::string& from, const std::string& to, std::string& why) {
  std::error_code ec;
  // The main file goes first: if it cannot move, its companions stay beside it. Once it has moved,
  // a companion's failure is ignored.
  fs::rename(from, to, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(from + suffix, ignored))) fs::rename(from + suffix, to + suffix, ignored);
  }
  return true;
}

bool Readable(const std::string& path, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  std::fclose(f);
  return true;
}

uint32_t HeaderIdentity(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  unsigned char header[kUserVersionOffset + 4] = {};
  const size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  // The magic is compared over 16 bytes, terminating zero included; a file shorter than 64 bytes
  // has no identity.
  if (got < sizeof header || std::memcmp(header, kHeaderMagic, sizeof kHeaderMagic) != 0) return 0;
  const unsigned char* v = header + kUserVersionOffset;
  // The field is big-endian: bytes 0, 0, 1, 2 give 258.
  return (uint32_t(v[0]) << 24) | (uint32_t(v[1]) << 16) | (uint32_t(v[2]) << 8) | uint32_t(v[3]);
}

uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

}  // namespace platform::core::prefs_files
