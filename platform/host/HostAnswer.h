#pragma once
// The one road a host's answer takes to the game: checked here, posted to
// the main thread (Engine::Post) and delivered there with
// Engine::SendMessage at the start of a later frame. Every host (desktop,
// JNI, recording) answers through PostHostAnswer.
//
// The game's answers are short (an advert's outcome, a mailbox name, "-1"),
// and some of them end up on screen. An answer whose object name, method or
// value is longer than kMaxHostAnswerBytes is refused with one log line
// ("Host answer <method> to <object> refused: <n> bytes, at most 256") and
// never delivered: a ten-megabyte mailbox from a faulty host would otherwise
// be laid out by a label, and its characters would fill the glyph atlas.
#include <cstddef>
#include <string>

namespace platform::core {
class Engine;
}

namespace platform::host {

inline constexpr size_t kMaxHostAnswerBytes = 256;

// True when the answer was posted; false (with the log line) when refused.
bool PostHostAnswer(core::Engine& engine, const std::string& objectName, const std::string& method,
                    const std::string& value);

}  // namespace platform::host
