/*
 * Decodes a journal through one shared buffer_: ReadExactly fills it, the header and frame
 * decoding work on what it holds, and the next read replaces it. File and in-memory journals both
 * go through OpenStream. Errors pass through Fail, which also drops the stream, so Next keeps
 * returning false until another open succeeds.
 */
#include "platform/input/InputJournalReader.h"

#include "platform/input/internal/JournalCodec.h"

#include <fstream>
#include <sstream>

namespace platform::input {

namespace {
// Little-endian, the reverse of the writer's PutU32: bytes 2C 01 00 00 give 300. The uint8_t cast
// keeps a byte above 7F from sign-extending into the higher bits.
uint32_t GetU32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}
}  // namespace

bool InputJournalReader::Fail(const std::string& what) {
  error_ = "input journal " + name_ + ": " + what;
  open_ = false;
  in_.reset();
  return false;
}

// On a short read buffer_ shrinks to the bytes that did arrive, which lets Next tell an empty read
// from a partial one.
bool InputJournalReader::ReadExactly(size_t n) {
  buffer_.resize(n);
  if (n == 0) return true;
  in_->read(buffer_.data(), static_cast<std::streamsize>(n));
  size_t got = static_cast<size_t>(in_->gcount());
  buffer_.resize(got);
  return got == n;
}

bool InputJournalReader::Open(const std::string& path) {
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) {
    name_ = path;
    return Fail("cannot be opened");
  }
  return OpenStream(std::move(file), path);
}

bool InputJournalReader::OpenBytes(std::string bytes, std::string name) {
  return OpenStream(std::make_unique<std::istringstream>(std::move(bytes), std::ios::binary), std::move(name));
}

bool InputJournalReader::OpenStream(std::unique_ptr<std::istream> in, std::string name) {
  name_ = std::move(name);
  in_ = std::move(in);
  error_.clear();
  frames_ = 0;
  // Reset so that a version 1 journal, which skips the extension below, does not keep the scene,
  // store and build of one opened before.
  header_ = {};
  internal::JournalHeaderData h;
  ReadExactly(internal::kJournalHeaderSize);
  std::string problem = internal::DecodeHeader(buffer_, h);
  if (!problem.empty()) return Fail(problem);
  if (h.version >= 2) {
    size_t buildLength = 0;
    if (!ReadExactly(internal::kJournalHeaderExtensionSize)) return Fail("the header is cut short");
    internal::DecodeHeaderExtension(buffer_, h, buildLength);
    if (!ReadExactly(buildLength)) return Fail("the header is cut short");
    h.build = buffer_;
    header_.startScene = h.startScene;
    header_.storeFingerprint = h.storeFingerprint;
    header_.build = h.build;
  }
  header_.seed = h.seed;
  header_.screenWidth = h.screenWidth;
  header_.screenHeight = h.screenHeight;
  version_ = h.version;
  open_ = true;
  return true;
}

bool InputJournalReader::Next(InputJournalFrame& frame) {
  if (!open_) return false;
  std::string where = "frame " + std::to_string(frames_ + 1);
  if (!ReadExactly(4)) {
    // No byte at all means the stream stopped between frames; one to three bytes mean it broke
    // inside a size field.
    if (buffer_.empty()) {
      open_ = false;  // a clean end
      in_.reset();
      return false;
    }
    return Fail(where + " is cut short");
  }
  uint32_t size = GetU32(buffer_, 0);
  // Checked before the read, since ReadExactly allocates the whole size up front.
  if (size > internal::kMaxFramePayload) return Fail(where + " has an impossible size");
  if (!ReadExactly(size_t{size} + 4)) return Fail(where + " is cut short");
  std::string_view payload(buffer_.data(), size);
  if (internal::Crc32(payload) != GetU32(buffer_, size)) return Fail(where + " is damaged (checksum)");
  // Decoded aside, so the caller's frame stays untouched when decoding fails.
  InputJournalFrame decoded;
  uint8_t flags = 0;
  std::string problem =
      internal::DecodeFrame(payload, static_cast<uint16_t>(version_), decoded.unscaledDeltaTime, decoded.state, flags);
  if (!problem.empty()) return Fail(where + ": " + problem);
  decoded.marked = (flags & internal::kFrameMarked) != 0;
  ++frames_;
  frame = std::move(decoded);
  return true;
}

}  // namespace platform::input
