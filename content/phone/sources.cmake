list(APPEND CONTENT_SOURCES phone/Phone.cpp)
