# The player rig: body, first-person camera, arm rig with the weapon slots, ragdoll.
list(APPEND CONTENT_SOURCES player/PlayerRig.cpp player/RagdollCamera.cpp player/ShownWithObject.cpp)
list(APPEND CONTENT_LIBS game_player platform_physics platform_render platform_audio platform_animation platform_ui)
