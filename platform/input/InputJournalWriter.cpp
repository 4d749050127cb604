#include "platform/input/InputJournalWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/input/internal/JournalCodec.h"

namespace platform::input {

namespace {
// The descriptor a crash handler closes; -1 when no journal is open.
std::atomic<int> liveDescriptor{-1};

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

InputJournalWriter::~InputJournalWriter() {
  Close();
}

bool InputJournalWriter::WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool InputJournalWriter::Open(const std::string& path, const InputJournalHeader& header) {
  Close();
  path_ = path;
  error_.clear();
  frames_ = 0;
  markNext_ = false;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "cannot write the input journal " + path + ": " + std::strerror(errno);
    return false;
  }
  internal::JournalHeaderData h;
  h.seed = header.seed;
  h.screenWidth = header.screenWidth;
  h.screenHeight = header.screenHeight;
  h.startScene = header.startScene;
  h.storeFingerprint = header.storeFingerprint;
  h.build = header.build;
  if (!WriteAll(internal::EncodeHeader(h))) {
    error_ = "cannot write the input journal " + path + ": " + std::strerror(errno);
    Close();
    return false;
  }
  liveDescriptor.store(fd_);
  return true;
}

bool InputJournalWriter::WriteFrame(float dt, const InputState& state) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "the input journal is not open";
    return false;
  }
  std::string payload = internal::EncodeFrame(dt, state, markNext_ ? internal::kFrameMarked : 0);
  markNext_ = false;
  record_.clear();
  PutU32(record_, static_cast<uint32_t>(payload.size()));
  record_ += payload;
  PutU32(record_, internal::Crc32(payload));
  if (!WriteAll(record_)) {
    error_ = "writing the input journal " + path_ + " failed: " + std::strerror(errno);
    Close();
    return false;
  }
  ++frames_;
  return true;
}

void InputJournalWriter::Close() {
  if (fd_ < 0) return;
  int expected = fd_;
  liveDescriptor.compare_exchange_strong(expected, -1);
  ::close(fd_);
  fd_ = -1;
}

void InputJournalWriter::CloseAfterCrash() {
  int fd = liveDescriptor.exchange(-1);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform::input
