/*
 * Encodes frames into records of size, payload and checksum and copies them to a fixed buffer that
 * WriteGathered empties to the descriptor. Open must succeed before WriteFrame; a failed write
 * sets error_ and closes the journal. File-wide atomics mirror the descriptor, buffer and byte
 * count of the journal opened last, because a signal handler calling the static CloseAfterCrash
 * has no writer object to ask.
 */
#include "platform/input/InputJournalWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/input/internal/JournalCodec.h"

namespace platform::input {

namespace {
// The descriptor a crash handler closes (-1 when no journal is open) and the
// whole frames gathered for it but not yet written.
std::atomic<int> liveDescriptor{-1};
std::atomic<const char*> liveGathered{nullptr};
std::atomic<size_t> liveGatheredBytes{0};

// Gives up silently on an error, as a crash handler has no one to report to. A partial write
// continues from where it stopped.
void WriteFully(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

// Lowest byte first, as the reader's GetU32 expects: 300 becomes 2C 01 00 00.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

InputJournalWriter::~InputJournalWriter() {
  Close();
}

bool InputJournalWriter::WriteAll(const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The count is cleared even if the write then fails, so Close does not send the same bytes again
// after a failed WriteFrame.
bool InputJournalWriter::WriteGathered() {
  const size_t bytes = gatheredBytes_;
  // Emptied first: a crash while writing must not write the frames twice.
  liveGatheredBytes.store(0);
  gatheredBytes_ = 0;
  gatheredFrames_ = 0;
  return bytes == 0 || WriteAll(gathered_.get(), bytes);
}

bool InputJournalWriter::Open(const std::string& path, const InputJournalHeader& header) {
  Close();
  path_ = path;
  error_.clear();
  frames_ = 0;
  // A Mark() made before opening does not carry into the new journal.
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
  const std::string headerBytes = internal::EncodeHeader(h);
  if (!WriteAll(headerBytes.data(), headerBytes.size())) {
    error_ = "cannot write the input journal " + path + ": " + std::strerror(errno);
    Close();
    return false;
  }
  if (!gathered_) gathered_ = std::make_unique<char[]>(kGatherBytes);
  gatheredBytes_ = 0;
  gatheredFrames_ = 0;
  liveGatheredBytes.store(0);
  liveGathered.store(gathered_.get());
  // Stored last: a handler that finds the descriptor also finds this journal's buffer and a zero
  // count.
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
  bool written = true;
  // Flushing first makes room and keeps the order: with 262000 bytes gathered, a 200-byte record
  // would pass 262144, so the old frames go out and it lands at offset 0. A record larger than the
  // whole buffer bypasses it.
  if (gatheredBytes_ + record_.size() > kGatherBytes) written = WriteGathered();
  if (written && record_.size() > kGatherBytes) {
    written = WriteAll(record_.data(), record_.size());
  } else if (written) {
    std::memcpy(gathered_.get() + gatheredBytes_, record_.data(), record_.size());
    gatheredBytes_ += record_.size();
    liveGatheredBytes.store(gatheredBytes_);  // only whole frames are ever visible to a crash handler
    if (++gatheredFrames_ >= kFramesPerWrite) written = WriteGathered();
  }
  if (!written) {
    error_ = "writing the input journal " + path_ + " failed: " + std::strerror(errno);
    Close();
    return false;
  }
  ++frames_;
  return true;
}

void InputJournalWriter::Close() {
  if (fd_ < 0) return;
  // An error already set is kept, so the first cause survives the close that follows it.
  if (!WriteGathered() && error_.empty())
    error_ = "writing the input journal " + path_ + " failed: " + std::strerror(errno);
  int expected = fd_;
  // Clears the globals only if they still hold this journal's descriptor; one opened later by
  // another writer stays registered.
  if (liveDescriptor.compare_exchange_strong(expected, -1)) liveGathered.store(nullptr);
  ::close(fd_);
  fd_ = -1;
}

void InputJournalWriter::CloseAfterCrash() {
  // The exchange hands the descriptor to one caller only, so a second call returns at once.
  int fd = liveDescriptor.exchange(-1);
  if (fd < 0) return;
  const char* gathered = liveGathered.exchange(nullptr);
  size_t bytes = liveGatheredBytes.exchange(0);
  if (gathered && bytes > 0) WriteFully(fd, gathered, bytes);
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform::input
