list(APPEND CONTENT_SOURCES cars/Cars.cpp)
