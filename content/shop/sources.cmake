list(APPEND CONTENT_SOURCES shop/Shop.cpp shop/PriceTags.cpp)
