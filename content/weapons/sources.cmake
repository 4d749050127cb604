# The player's arms and weapons (models, clips, effects, sounds).
list(APPEND CONTENT_SOURCES weapons/WeaponRigs.cpp weapons/WeaponStats.cpp weapons/WeaponClips.cpp weapons/WeaponSounds.cpp)
list(APPEND CONTENT_LIBS game_player)
