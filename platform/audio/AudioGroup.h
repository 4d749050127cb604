#pragma once

namespace platform::audio {

// Which of the player's sound levels a source follows: effects (Game and
// Interface) or music. Only the Game group follows the mixer's "MyPitch".
enum class AudioGroup { Game, Interface, Music };

}  // namespace platform::audio
