# The procedural city (content/city); see content/city/README.md.
list(APPEND CONTENT_SOURCES
  city/City.cpp
  city/CityPlan.cpp
  city/CityMeshKit.cpp
  city/CityTextures.cpp
  city/CityGround.cpp
  city/CityBuildings.cpp
  city/CityProps.cpp
  city/CityPlaces.cpp
  city/CityTraffic.cpp
  city/CityMap.cpp
  city/OverviewCamera.cpp
)
list(APPEND CONTENT_LIBS platform_physics platform_navigation platform_render)
