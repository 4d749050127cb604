list(APPEND CONTENT_SOURCES world/WorldManagers.cpp)
