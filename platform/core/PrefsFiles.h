#pragma once
// The file work around the store: moving a file aside under the first free
// name, with what SQLite keeps beside it, whether a file can be read at all,
// and the identity written in a store file's own header. Internal to
// platform/core.
#include <cstdint>
#include <string>

namespace platform::core::prefs_files {

// The first name of the form "<path><tag>N" (N from 1) that is not taken.
std::string FreeName(const std::string& path, const std::string& tag);
// Renames `from` to `to`, and each of its "-wal", "-shm", "-journal"
// companions to the same suffix on `to`. False (with `why`) when the main
// file could not be moved.
bool MoveWithCompanions(const std::string& from, const std::string& to, std::string& why);
// True when the file can be opened for reading; otherwise `why` says why
// (no permission, for example).
bool Readable(const std::string& path, std::string& why);
// The user_version field of an SQLite file's header, read from the file
// itself (not through a journal beside it); 0 when it has no header.
uint32_t HeaderIdentity(const std::string& path);
// The size of a file, 0 when it is missing.
uintmax_t SizeOf(const std::string& path);

}  // namespace platform::core::prefs_files
