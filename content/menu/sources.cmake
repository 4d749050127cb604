# The main menu: its 3D backdrop, screens and widgets, the "Toast" template
# and the project's quality levels.
list(APPEND CONTENT_SOURCES
  menu/ControlsSubPages.cpp
  menu/MenuBackdrop.cpp
  menu/MenuCameraSway.cpp
  menu/MenuKeys.cpp
  menu/MenuPanelFader.cpp
  menu/MenuPanels.cpp
  menu/MenuWidgets.cpp
  menu/PadFocus.cpp
  menu/QualityLevels.cpp
  menu/SettingsPages.cpp
  menu/Toast.cpp
  menu/TouchLayoutPanel.cpp
)
list(APPEND CONTENT_LIBS game_ads platform_animation platform_input platform_render)
