list(APPEND CONTENT_SOURCES
  hud/Hud.cpp
  hud/HudControls.cpp
  hud/HudKeys.cpp
  hud/HudMap.cpp
  hud/HudPad.cpp
  hud/HudPanels.cpp
  hud/HudWidgets.cpp
  hud/HoldButton.cpp
)
list(APPEND CONTENT_LIBS platform_joystick platform_input game_player game_vehicles)
