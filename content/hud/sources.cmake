list(APPEND CONTENT_SOURCES hud/Hud.cpp)
list(APPEND CONTENT_LIBS platform_joystick)
