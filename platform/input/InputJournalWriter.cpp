#include "platform/input/InputJournalWriter.h"

#include "platform/input/internal/JournalCodec.h"

namespace platform::input {

namespace {
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

InputJournalWriter::~InputJournalWriter() {
  Close();
}

bool InputJournalWriter::Open(const std::string& path, const InputJournalHeader& header) {
  Close();
  path_ = path;
  error_.clear();
  frames_ = 0;
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error_ = "cannot write the input journal " + path;
    return false;
  }
  internal::JournalHeaderData h;
  h.seed = header.seed;
  h.screenWidth = header.screenWidth;
  h.screenHeight = header.screenHeight;
  std::string bytes = internal::EncodeHeader(h);
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file_.flush();
  if (!file_) {
    error_ = "cannot write the input journal " + path;
    file_.close();
    return false;
  }
  return true;
}

bool InputJournalWriter::WriteFrame(float dt, const InputState& state) {
  if (!file_.is_open()) {
    if (error_.empty()) error_ = "the input journal is not open";
    return false;
  }
  std::string payload = internal::EncodeFrame(dt, state);
  std::string record;
  record.reserve(payload.size() + 8);
  PutU32(record, static_cast<uint32_t>(payload.size()));
  record += payload;
  PutU32(record, internal::Crc32(payload));
  file_.write(record.data(), static_cast<std::streamsize>(record.size()));
  file_.flush();
  if (!file_) {
    error_ = "writing the input journal " + path_ + " failed";
    file_.close();
    return false;
  }
  ++frames_;
  return true;
}

void InputJournalWriter::Close() {
  if (file_.is_open()) file_.close();
}

}  // namespace platform::input
