list(APPEND CONTENT_SOURCES phone/Phone.cpp phone/CarPictures.cpp)
