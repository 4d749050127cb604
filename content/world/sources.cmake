list(APPEND CONTENT_SOURCES
  world/DrawDistanceHookup.cpp
  world/WorldEffects.cpp
  world/WorldManagers.cpp
  world/WorldSounds.cpp
  world/WorldTemplates.cpp
)
list(APPEND CONTENT_LIBS game_population game_player game_vehicles platform_physics platform_render platform_input)
