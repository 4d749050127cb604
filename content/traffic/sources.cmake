list(APPEND CONTENT_SOURCES
  traffic/RouteLeader.cpp
  traffic/RouteLeaderReturn.cpp
  traffic/TrafficCars.cpp
  traffic/TrafficPlacement.cpp
)
list(APPEND CONTENT_LIBS game_population game_vehicles platform_vehicle platform_navigation platform_physics
  platform_render)
