/*
 * Stores baked navigation meshes on disk, each as a fixed header followed by a payload of grid
 * parameters and length-prefixed tiles. Writing builds the payload first, because the header
 * carries its size and checksum; reading settles every header field before it parses the payload.
 * Both directions copy raw native bytes in the same field order, so a change to one side needs the
 * same change on the other. The trial functions only create, find and remove a separate marker
 * file, and leave the order of those calls to the caller.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::navigation {

namespace {

constexpr char kMagic[8] = {'C', 'G', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this whenever a stored field changes its order, size or meaning; older files then read as
// damaged and are baked again.
constexpr uint32_t kFileVersion = 2;
// Magic 8, version 4, reserved 4, then build key, input hash, payload size and checksum at 8 each:
// 48 bytes. It must equal what WriteNavCache puts before the payload.
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8 + 8;
constexpr uint64_t kMaxFileSize = 1ull << 30;
constexpr int32_t kMaxTiles = 1 << 20;

// Each byte is mixed in before the multiplication, so the result depends on the order of the bytes
// as well as their values.
uint64_t Checksum(const unsigned char* data, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

class Writer {
 public:
  // Copies the object's memory as it stands, so T must be trivially copyable and without padding.
  // An array such as kMagic goes in whole, as 8 bytes.
  template <class T>
  void Put(const T& v) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), b, b + sizeof v);
  }
  void PutBytes(const std::vector<unsigned char>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  std::vector<unsigned char> bytes;
};

class Reader {
 public:
  Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  bool Get(T* v) {
    // pos_ never exceeds size_, so the subtraction cannot wrap. A failed read leaves the position
    // and the output as they were.
    if (size_ - pos_ < sizeof(T)) return false;
    std::memcpy(v, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool GetBytes(size_t n, std::vector<unsigned char>* out) {
    if (size_ - pos_ < n) return false;
    out->assign(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return true;
  }
  bool atEnd() const { return pos_ == size_; }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

std::string TrialMarker(const std::string& path) {
  return path + ".trial";
}

NavCacheRead Damaged(std::string reason) {
  NavCacheRead r;
  r.status = NavCacheRead::Status::kDamaged;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

uint64_t NavCacheBuildKey() {
  // The tile layout: Detour's data format and the sizes of what a tile
  // holds; the compiler and the byte order that wrote the floats.
  const uint32_t one = 1;
  unsigned char lowByteFirst = 0;
  std::memcpy(&lowByteFirst, &one, 1);
  // Widening every part to 64 bits leaves no padding in the array, so the bytes hashed below are
  // fully determined.
  const uint64_t parts[] = {static_cast<uint64_t>(DT_NAVMESH_MAGIC),
                            static_cast<uint64_t>(DT_NAVMESH_VERSION),
                            DT_VERTS_PER_POLYGON,
                            sizeof(dtMeshHeader),
                            sizeof(dtPoly),
                            sizeof(dtLink),
                            sizeof(dtPolyDetail),
                            sizeof(dtBVNode),
                            sizeof(dtOffMeshConnection),
                            sizeof(void*),
                            lowByteFirst};
  uint64_t key = Checksum(reinterpret_cast<const unsigned char*>(parts), sizeof parts);
  const char* compiler = __VERSION__;
  key ^= Checksum(reinterpret_cast<const unsigned char*>(compiler), std::strlen(compiler));
  return key;
}

bool NavCacheTrialPending(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a lookup that fails counts as no marker.
  return std::filesystem::exists(TrialMarker(path), ec);
}

void BeginNavCacheTrial(const std::string& path) {
  // The temporary stream is closed at the end of this statement, so the marker has been handed to
  // the file system before the caller starts loading.
  std::ofstream(TrialMarker(path), std::ios::trunc) << "loading\n";
}

void EndNavCacheTrial(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(TrialMarker(path), ec);
}

std::string NavCacheFile(const std::string& dataDir, uint64_t hash) {
  char name[32];
  // Zero padding gives every name 20 characters: hash 255 becomes 00000000000000ff.bin.
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
  return dataDir + "/navcache/" + name;
}

NavCacheRead ReadNavCache(const std::string& path, uint64_t hash) {
  std::error_code ec;
  // A path that is not a regular file, such as a folder, reads as missing and carries no reason.
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  const uint64_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) return Damaged("unreadable size");
  if (fileSize < kHeaderSize) return Damaged("shorter than its header");
  // The limit comes before the allocation, since the whole file is read into memory at once.
  if (fileSize > kMaxFileSize) return Damaged("too large");
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<size_t>(fileSize));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Damaged("read failed");

  Reader header(bytes.data(), kHeaderSize);
  char magic[8];
  uint32_t version = 0, reserved = 0;
  uint64_t buildKey = 0, fileHash = 0, payloadSize = 0, checksum = 0;
  // The results can be ignored: the size check above guarantees the 48 bytes that these reads
  // take.
  header.Get(&magic);
  header.Get(&version);
  header.Get(&reserved);
  header.Get(&buildKey);
  header.Get(&fileHash);
  header.Get(&payloadSize);
  header.Get(&checksum);
  if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return Damaged("not a navigation cache file");
  if (version != kFileVersion) return Damaged("format version " + std::to_string(version));
  if (buildKey != NavCacheBuildKey()) return Damaged("written by another build");
  if (fileHash != hash) return Damaged("made for other geometry");
  // Ties the stated size to the real one, which keeps the checksum below inside the buffer. A file
  // of 148 bytes must state 100.
  if (payloadSize != fileSize - kHeaderSize) return Damaged("truncated or padded");
  const unsigned char* payload = bytes.data() + kHeaderSize;
  if (Checksum(payload, static_cast<size_t>(payloadSize)) != checksum) return Damaged("checksum mismatch");

  NavCacheRead r;
  NavMeshData& d = r.data;
  Reader p(payload, static_cast<size_t>(payloadSize));
  int32_t tileCount = 0;
  bool ok = p.Get(&d.origin) && p.Get(&d.tileWidth) && p.Get(&d.tileHeight) && p.Get(&d.maxTiles) &&
            p.Get(&d.maxPolys) && p.Get(&d.polygonCount) && p.Get(&tileCount);
  // The negated comparisons also reject NaN, for which a plain "<= 0" test would be false.
  if (!ok || tileCount < 1 || tileCount > d.maxTiles || d.maxTiles < 1 || d.maxTiles > kMaxTiles || d.maxPolys < 1 ||
      !(d.tileWidth > 0.0f) || !(d.tileHeight > 0.0f) || !std::isfinite(d.tileWidth) || !std::isfinite(d.tileHeight) ||
      !std::isfinite(d.origin[0]) || !std::isfinite(d.origin[1]) || !std::isfinite(d.origin[2]))
    return Damaged("bad mesh parameters");
  for (int32_t i = 0; i < tileCount; ++i) {
    int32_t size = 0;
    std::vector<unsigned char> tile;
    // The sign is tested before the cast, because a negative size would turn into a huge size_t.
    if (!p.Get(&size) || size <= 0 || !p.GetBytes(static_cast<size_t>(size), &tile)) return Damaged("bad tile");
    d.tiles.push_back(std::move(tile));
  }
  if (!p.atEnd()) return Damaged("trailing bytes");
  r.status = NavCacheRead::Status::kLoaded;
  return r;
}

bool WriteNavCache(const std::string& path, uint64_t hash, const NavMeshData& d, std::string* error) {
  Writer payload;
  payload.Put(d.origin);
  payload.Put(d.tileWidth);
  payload.Put(d.tileHeight);
  payload.Put(static_cast<int32_t>(d.maxTiles));
  payload.Put(static_cast<int32_t>(d.maxPolys));
  payload.Put(static_cast<int32_t>(d.polygonCount));
  payload.Put(static_cast<int32_t>(d.tiles.size()));
  for (const auto& tile : d.tiles) {
    payload.Put(static_cast<int32_t>(tile.size()));
    payload.PutBytes(tile);
  }
  Writer file;
  file.Put(kMagic);
  file.Put(kFileVersion);
  // Fills the reserved field, which the reader steps over without checking its value.
  file.Put(uint32_t{0});
  file.Put(NavCacheBuildKey());
  file.Put(hash);
  file.Put(static_cast<uint64_t>(payload.bytes.size()));
  file.Put(Checksum(payload.bytes.data(), payload.bytes.size()));
  file.PutBytes(payload.bytes);

  std::error_code ec;
  std::filesystem::path target(path);
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) {
    *error = "cannot create " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  // The temporary file sits in the target's own folder, so the rename does not have to cross file
  // systems.
  const std::string temp = path + ".tmp";
  {
    // The stream lives in its own block so that it is closed before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    out.flush();
    if (!out) {
      *error = "cannot write " + temp;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  // The message is built before the cleanup, because remove overwrites ec.
  if (ec) {
    *error = "cannot rename " + temp + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform::navigation
