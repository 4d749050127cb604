list(APPEND CONTENT_SOURCES
  cars/Cars.cpp
  cars/LookBackHold.cpp
  cars/OrderCarKit.cpp
  cars/OrderCars.cpp
  cars/OrderCatalog.cpp
)
list(APPEND CONTENT_LIBS game_vehicles game_world game_ui game_localisation platform_vehicle platform_physics
  platform_render platform_audio platform_ui)
