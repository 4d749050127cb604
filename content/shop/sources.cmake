list(APPEND CONTENT_SOURCES shop/Shop.cpp)
