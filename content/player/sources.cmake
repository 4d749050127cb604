list(APPEND CONTENT_SOURCES player/PlayerRig.cpp)
