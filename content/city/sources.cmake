list(APPEND CONTENT_SOURCES city/City.cpp)
