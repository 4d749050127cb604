#pragma once
// Byte layout of input journals, shared by the writer and the reader (input
// code only). All numbers little-endian; floats as IEEE-754 bit patterns.
//
//   file   = header frame*
//   header = "CGIJ" u16 version u16 flags u64 seed i32 screenWidth i32 screenHeight
//            (version 2 and later:) i32 startScene u64 storeFingerprint u8 buildLength build
//   frame  = u32 payloadSize payload u32 crc32(payload)
//   payload (version 1) =
//     f32 unscaledDeltaTime
//     u16 touchCount  { i32 fingerId f32 x f32 y f32 dx f32 dy u8 phase }
//     u16 keyCount    3 x ceil(keyCount/8) bytes (held, down, up)
//     u8 mouseHeld u8 mouseDown u8 mouseUp f32 mouseX f32 mouseY
//     u16 axisCount   { u8 nameLength name f32 value }
//     f32 ax f32 ay f32 az   f32 qw f32 qx f32 qy f32 qz   u8 gyroEnabled
//     u16 buttonCount { u8 nameLength name u8 held }
//     u16 pointerCount { i32 id f32 x f32 y u8 kind }
//   payload (version 2) = the version 1 payload, then u8 frameFlags (bit 0: marked)
//
// Values a device cannot produce are refused as damage, not only non-finite
// ones: screen positions and touch or mouse motion beyond kMaxPixels, axes
// beyond kMaxAxis, accelerations beyond kMaxAcceleration g, attitude
// components beyond kMaxAttitude.
#include "platform/input/InputState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::input::internal {

inline constexpr char kJournalMagic[4] = {'C', 'G', 'I', 'J'};
inline constexpr uint16_t kJournalVersion = 2;
inline constexpr uint16_t kOldestJournalVersion = 1;
// The fixed part every version starts with.
inline constexpr size_t kJournalHeaderSize = 4 + 2 + 2 + 8 + 4 + 4;
// What version 2 adds before the build's name.
inline constexpr size_t kJournalHeaderExtensionSize = 4 + 8 + 1;
inline constexpr uint32_t kMaxFramePayload = 1u << 20;
inline constexpr float kMaxPixels = 100000.0f;
inline constexpr float kMaxAxis = 100000.0f;
inline constexpr float kMaxAcceleration = 100.0f;
inline constexpr float kMaxAttitude = 1.5f;
inline constexpr uint8_t kFrameMarked = 1;

struct JournalHeaderData {
  uint16_t version = kJournalVersion;
  uint64_t seed = 0;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t startScene = 0;
  uint64_t storeFingerprint = 0;
  std::string build;
};

uint32_t Crc32(std::string_view bytes);
std::string EncodeHeader(const JournalHeaderData& h);
// Decodes the fixed part (kJournalHeaderSize bytes). Returns an empty string
// on success, else what is wrong.
std::string DecodeHeader(std::string_view bytes, JournalHeaderData& h);
// Decodes the version 2 extension (kJournalHeaderExtensionSize bytes); the
// build's name (`buildLength` bytes) follows it.
void DecodeHeaderExtension(std::string_view bytes, JournalHeaderData& h, size_t& buildLength);
std::string EncodeFrame(float unscaledDeltaTime, const InputState& state, uint8_t frameFlags = 0);
std::string DecodeFrame(std::string_view payload, uint16_t version, float& unscaledDeltaTime, InputState& state,
                        uint8_t& frameFlags);

}  // namespace platform::input::internal
