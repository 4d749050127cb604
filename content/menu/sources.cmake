# list(APPEND CONTENT_SOURCES menu/...)
