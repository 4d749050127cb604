/*
 * Turns journal headers and input frames into bytes and back. Out appends fields to a string; In
 * walks over a byte view and remembers the first failure, so decoders can read many fields and
 * test once. EncodeFrame and DecodeFrame must name the same fields in the same order, since the
 * bytes carry no tags. The decoders report trouble as a text, empty on success, and DecodeFrame
 * also refuses values outside the limits.
 */
#include "platform/input/internal/JournalCodec.h"

#include <array>
#include <cmath>
#include <cstring>

namespace platform::input::internal {

namespace {

class Out {
 public:
  void U8(uint8_t v) { s_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Name(const std::string& n) {
    // The length is stored in one byte, so a longer name is cut to its first 255 bytes.
    size_t len = std::min<size_t>(n.size(), 255);
    U8(static_cast<uint8_t>(len));
    s_.append(n.data(), len);
  }
  std::string& str() { return s_; }

 private:
  // Shifting makes the byte order independent of the machine: 0x0102 in two bytes is written as 02
  // 01.
  void Le(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string s_;
};

// Once a read fails, `ok_` stays false, the position stops and integer reads return 0. Callers may
// therefore keep reading, but must check ok() before they trust the values.
class In {
 public:
  explicit In(std::string_view s) : s_(s) {}
  bool ok() const { return ok_; }
  bool done() const { return pos_ == s_.size(); }
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  uint64_t U64() { return Le(8); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    // The bad value is still returned, which is why the range checks in DecodeFrame ask ok()
    // first: NaN would fail them and be reported as out of range.
    if (!std::isfinite(f)) ok_ = false;
    return f;
  }
  std::string Bytes(size_t n) {
    if (!Need(n)) return {};
    std::string out(s_.substr(pos_, n));
    pos_ += n;
    return out;
  }
  std::string Name() { return Bytes(U8()); }
  // A count of records of at least `recordSize` bytes that must fit.
  size_t Count(size_t recordSize) {
    size_t n = U16();
    // Checking the space up front stops a damaged count from driving a long loop. A count of 1000
    // with 21-byte records needs 21000 bytes left, or the read fails and yields 0.
    if (!Need(n * recordSize)) return 0;
    return n;
  }

 private:
  bool Need(size_t n) {
    // The subtraction cannot wrap, because `pos_` only advances after this check has passed.
    if (!ok_ || s_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  uint64_t Le(int bytes) {
    if (!Need(static_cast<size_t>(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(s_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return v;
  }
  std::string_view s_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Bit i goes to byte i / 8 at position i % 8, and unused high bits are 0. For N = 10 two bytes are
// written, and bit 9 sets the value 2 in the second.
template <size_t N>
void PutBits(Out& o, const std::bitset<N>& bits) {
  for (size_t byte = 0; byte < (N + 7) / 8; ++byte) {
    uint8_t v = 0;
    for (size_t b = 0; b < 8 && byte * 8 + b < N; ++b)
      if (bits[byte * 8 + b]) v |= static_cast<uint8_t>(1u << b);
    o.U8(v);
  }
}

// The stored width may differ from N. Every stored byte is consumed so that the next field lines
// up, but bits beyond N are dropped and missing ones stay clear. With 12 stored bits and N = 10,
// two bytes are read and bits 10 and 11 are ignored.
template <size_t N>
void GetBits(In& in, size_t storedBits, std::bitset<N>& bits) {
  bits.reset();
  for (size_t byte = 0; byte < (storedBits + 7) / 8; ++byte) {
    uint8_t v = in.U8();
    for (size_t b = 0; b < 8; ++b) {
      size_t i = byte * 8 + b;
      if (i < N && i < storedBits && (v & (1u << b))) bits[i] = true;
    }
  }
}

}  // namespace

// The common reflected CRC-32, one table lookup per byte. The table is built on the first call;
// the start value and the final inversion are part of the result, so changing either would
// invalidate the checksums of existing journals.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string EncodeHeader(const JournalHeaderData& h) {
  Out o;
  o.str().append(kJournalMagic, 4);
  o.U16(h.version);
  o.U16(0);
  o.U64(h.seed);
  o.I32(h.screenWidth);
  o.I32(h.screenHeight);
  o.I32(h.startScene);
  o.U64(h.storeFingerprint);
  o.Name(h.build);
  return std::move(o.str());
}

// Covers 13 bytes: 4 for the scene, 8 for the fingerprint and 1 for the name's length. The name
// itself is left to the caller, who needs `buildLength` to know how much to read.
void DecodeHeaderExtension(std::string_view bytes, JournalHeaderData& h, size_t& buildLength) {
  In in(bytes);
  h.startScene = in.I32();
  h.storeFingerprint = in.U64();
  buildLength = in.U8();
}

std::string DecodeHeader(std::string_view bytes, JournalHeaderData& h) {
  if (bytes.size() < kJournalHeaderSize || std::memcmp(bytes.data(), kJournalMagic, 4) != 0)
    return "not an input journal";
  In in(bytes.substr(4));
  h.version = in.U16();
  // The flags are skipped; reading them moves on to the seed.
  in.U16();
  h.seed = in.U64();
  h.screenWidth = in.I32();
  h.screenHeight = in.I32();
  if (!in.ok()) return "the header is cut short";
  // The fields are already filled in at this point, so `h` holds values even when the version is
  // refused.
  if (h.version < kOldestJournalVersion || h.version > kJournalVersion)
    return "unsupported journal version " + std::to_string(h.version);
  return {};
}

std::string EncodeFrame(float dt, const InputState& s, uint8_t frameFlags) {
  Out o;
  o.F32(dt);
  // Counts are 16-bit, so the stored count and the loop below stop at the same limit of 65535
  // touches.
  o.U16(static_cast<uint16_t>(std::min<size_t>(s.touches.size(), 0xffff)));
  for (size_t i = 0; i < s.touches.size() && i < 0xffff; ++i) {
    const Touch& t = s.touches[i];
    o.I32(t.fingerId);
    o.F32(t.position.x);
    o.F32(t.position.y);
    o.F32(t.deltaPosition.x);
    o.F32(t.deltaPosition.y);
    o.U8(static_cast<uint8_t>(t.phase));
  }
  o.U16(static_cast<uint16_t>(kKeyCount));
  PutBits(o, s.keysHeld);
  PutBits(o, s.keysDown);
  PutBits(o, s.keysUp);
  o.U8(static_cast<uint8_t>(s.mouseHeld.to_ulong()));
  o.U8(static_cast<uint8_t>(s.mouseDown.to_ulong()));
  o.U8(static_cast<uint8_t>(s.mouseUp.to_ulong()));
  o.F32(s.mousePosition.x);
  o.F32(s.mousePosition.y);
  o.U16(static_cast<uint16_t>(std::min<size_t>(s.axes.size(), 0xffff)));
  for (const auto& [name, v] : s.axes) {
    o.Name(name);
    o.F32(v);
  }
  o.F32(s.acceleration.x);
  o.F32(s.acceleration.y);
  o.F32(s.acceleration.z);
  o.F32(s.gyroAttitude.w);
  o.F32(s.gyroAttitude.x);
  o.F32(s.gyroAttitude.y);
  o.F32(s.gyroAttitude.z);
  o.U8(s.gyroEnabled ? 1 : 0);
  o.U16(static_cast<uint16_t>(std::min<size_t>(s.virtualButtons.size(), 0xffff)));
  for (const auto& [name, held] : s.virtualButtons) {
    o.Name(name);
    o.U8(held ? 1 : 0);
  }
  o.U16(static_cast<uint16_t>(std::min<size_t>(s.pointerEvents.size(), 0xffff)));
  for (size_t i = 0; i < s.pointerEvents.size() && i < 0xffff; ++i) {
    const PointerEvent& e = s.pointerEvents[i];
    o.I32(e.id);
    o.F32(e.position.x);
    o.F32(e.position.y);
    o.U8(static_cast<uint8_t>(e.kind));
  }
  o.U8(frameFlags);
  return std::move(o.str());
}

namespace {
// The limit itself is allowed, and NaN fails because the comparison is false.
bool Within(float v, float limit) {
  return std::fabs(v) <= limit;
}
bool Within(Vec2 v, float limit) {
  return Within(v.x, limit) && Within(v.y, limit);
}
}  // namespace

// Both outputs are reset first, so nothing from the previous frame survives. After an error `s`
// may hold the part decoded so far and should not be used.
std::string DecodeFrame(std::string_view payload, uint16_t version, float& dt, InputState& s, uint8_t& frameFlags) {
  In in(payload);
  frameFlags = 0;
  s = InputState{};
  dt = in.F32();
  if (in.ok() && (dt < 0.0f || dt > 3600.0f)) return "time step out of range";
  // A touch takes 21 bytes: a 4-byte id, four 4-byte floats and a phase byte.
  size_t touches = in.Count(21);
  for (size_t i = 0; i < touches && in.ok(); ++i) {
    Touch t;
    t.fingerId = in.I32();
    t.position.x = in.F32();
    t.position.y = in.F32();
    t.deltaPosition.x = in.F32();
    t.deltaPosition.y = in.F32();
    uint8_t phase = in.U8();
    if (phase > static_cast<uint8_t>(TouchPhase::Canceled)) return "unknown touch phase";
    t.phase = static_cast<TouchPhase>(phase);
    if (in.ok() && !Within(t.position, kMaxPixels)) return "a touch lies far outside any screen";
    if (in.ok() && !Within(t.deltaPosition, kMaxPixels)) return "a touch moves farther than a finger can";
    s.touches.push_back(t);
  }
  size_t keyBits = in.U16();
  GetBits(in, keyBits, s.keysHeld);
  GetBits(in, keyBits, s.keysDown);
  GetBits(in, keyBits, s.keysUp);
  s.mouseHeld = std::bitset<kMouseButtonCount>(in.U8());
  s.mouseDown = std::bitset<kMouseButtonCount>(in.U8());
  s.mouseUp = std::bitset<kMouseButtonCount>(in.U8());
  s.mousePosition.x = in.F32();
  s.mousePosition.y = in.F32();
  if (in.ok() && !Within(s.mousePosition, kMaxPixels)) return "the mouse lies far outside any screen";
  // The smallest axis record is 5 bytes, an empty name's length byte and a float. If a name occurs
  // twice, the later value replaces the earlier.
  size_t axes = in.Count(5);
  for (size_t i = 0; i < axes && in.ok(); ++i) {
    std::string name = in.Name();
    float v = in.F32();
    if (in.ok() && !Within(v, kMaxAxis)) return "the axis \"" + name + "\" moves farther than a device can";
    s.axes[name] = v;
  }
  s.acceleration.x = in.F32();
  s.acceleration.y = in.F32();
  s.acceleration.z = in.F32();
  s.gyroAttitude.w = in.F32();
  s.gyroAttitude.x = in.F32();
  s.gyroAttitude.y = in.F32();
  s.gyroAttitude.z = in.F32();
  s.gyroEnabled = in.U8() != 0;
  if (in.ok() && !(Within(s.acceleration.x, kMaxAcceleration) && Within(s.acceleration.y, kMaxAcceleration) &&
                   Within(s.acceleration.z, kMaxAcceleration)))
    return "the acceleration is beyond what a device reports";
  if (in.ok() && !(Within(s.gyroAttitude.w, kMaxAttitude) && Within(s.gyroAttitude.x, kMaxAttitude) &&
                   Within(s.gyroAttitude.y, kMaxAttitude) && Within(s.gyroAttitude.z, kMaxAttitude)))
    return "the attitude is not a rotation";
  size_t buttons = in.Count(2);
  for (size_t i = 0; i < buttons && in.ok(); ++i) {
    std::string name = in.Name();
    s.virtualButtons[name] = in.U8() != 0;
  }
  size_t pointers = in.Count(13);
  for (size_t i = 0; i < pointers && in.ok(); ++i) {
    PointerEvent e;
    e.id = in.I32();
    e.position.x = in.F32();
    e.position.y = in.F32();
    uint8_t kind = in.U8();
    if (kind > static_cast<uint8_t>(PointerKind::Moved)) return "unknown pointer event";
    e.kind = static_cast<PointerKind>(kind);
    if (in.ok() && !Within(e.position, kMaxPixels)) return "a pointer lies far outside any screen";
    s.pointerEvents.push_back(e);
  }
  // Version 1 has no flags byte, so the flags keep the 0 set above. The version must match the
  // payload: a version 2 payload read as version 1 ends with one byte left over and is refused.
  if (version >= 2) frameFlags = in.U8();
  if (!in.ok()) return "the frame is cut short or holds a value that is not a number";
  if (!in.done()) return "the frame has trailing bytes";
  return {};
}

}  // namespace platform::input::internal
