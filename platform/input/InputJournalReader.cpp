#include "platform/input/InputJournalReader.h"

#include "platform/input/internal/JournalCodec.h"

#include <fstream>
#include <sstream>

namespace platform::input {

namespace {
uint32_t GetU32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}
}  // namespace

bool InputJournalReader::Fail(const std::string& what) {
  error_ = "input journal " + name_ + ": " + what;
  open_ = false;
  return false;
}

bool InputJournalReader::Open(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    name_ = path;
    data_.clear();
    return Fail("cannot be opened");
  }
  std::ostringstream buffer;
  buffer << file.rdbuf();
  return OpenBytes(buffer.str(), path);
}

bool InputJournalReader::OpenBytes(std::string bytes, std::string name) {
  name_ = std::move(name);
  data_ = std::move(bytes);
  error_.clear();
  frames_ = 0;
  internal::JournalHeaderData h;
  std::string problem = internal::DecodeHeader(data_, h);
  if (!problem.empty()) return Fail(problem);
  header_.seed = h.seed;
  header_.screenWidth = h.screenWidth;
  header_.screenHeight = h.screenHeight;
  pos_ = internal::kJournalHeaderSize;
  open_ = true;
  return true;
}

bool InputJournalReader::Next(InputJournalFrame& frame) {
  if (!open_) return false;
  if (pos_ == data_.size()) {
    open_ = false;  // a clean end
    return false;
  }
  std::string where = "frame " + std::to_string(frames_ + 1);
  if (data_.size() - pos_ < 8) return Fail(where + " is cut short");
  uint32_t size = GetU32(data_, pos_);
  if (size > internal::kMaxFramePayload) return Fail(where + " has an impossible size");
  if (data_.size() - pos_ - 8 < size) return Fail(where + " is cut short");
  std::string_view payload(data_.data() + pos_ + 4, size);
  if (internal::Crc32(payload) != GetU32(data_, pos_ + 4 + size)) return Fail(where + " is damaged (checksum)");
  InputJournalFrame decoded;
  std::string problem = internal::DecodeFrame(payload, decoded.unscaledDeltaTime, decoded.state);
  if (!problem.empty()) return Fail(where + ": " + problem);
  pos_ += 8 + size;
  ++frames_;
  frame = std::move(decoded);
  return true;
}

}  // namespace platform::input
