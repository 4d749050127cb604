#pragma once
// A fingerprint of what a persistent store file holds: every row of every
// table, read through a read-only connection, in key order, hashed. It
// depends on the stored values only, not on the file's layout on disk, so
// two stores with the same progress and settings give the same value. A
// missing, empty or unreadable store gives 0. Input journals carry it so a
// replay can tell it starts from other progress than its recording did.
#include <cstdint>
#include <string>

namespace platform::core {

uint64_t StoreFingerprint(const std::string& storePath);

}  // namespace platform::core
