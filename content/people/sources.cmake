list(APPEND CONTENT_SOURCES
  people/BoneFollower.cpp
  people/PersonAnimation.cpp
  people/PersonOutfits.cpp
  people/PersonRig.cpp
  people/PersonTemplates.cpp
)
list(APPEND CONTENT_LIBS game_population game_world platform_animation platform_audio platform_navigation platform_physics
  platform_render)
