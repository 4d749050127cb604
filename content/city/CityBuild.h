#pragma once
// What the city's builders share while one city is made: the plan, the
// layout being filled in, the pictures, one material per look (so the
// renderer batches every object that looks alike) and the parent objects
// the pieces hang under. Internal to content/city.
#include "content/city/CityPlan.h"
#include "content/city/CityTextures.h"
#include "content/scenes/CityParts.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <map>
#include <string>

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace content::city {

// A translation matrix: where a piece goes in its parent's space.
inline platform::Mat4 At(const platform::Vec3& p) { return glm::translate(platform::Mat4(1.0f), p); }


struct CityBuild {
  const CityPlan& plan;
  CityLayout& layout;
  const CityTextures& tex;
  std::map<std::string, platform::render::MaterialPtr> materials;
  std::map<std::string, platform::render::MeshPtr> meshes;
  platform::core::Transform* root = nullptr;

  // The shared material of one look, made on first request.
  platform::render::MaterialPtr Material(const std::string& name, const platform::Vec4& color,
                                         platform::core::ImagePtr texture = nullptr, bool unlit = false,
                                         const platform::Vec3& emissive = platform::Vec3(0.0f));
  // A group object under the city root.
  platform::core::Transform& Group(const std::string& name);
  // A static object with a renderer (and optionally a box collider of the
  // mesh's bounds) on `layer`.
  platform::core::GameObject& Prop(const std::string& name, platform::core::Transform& parent,
                                   const platform::render::MeshPtr& mesh, const platform::render::MaterialPtr& material,
                                   const platform::Vec3& position, float yaw, int layer);
};

// Moves the arrays of a scratch mesh into a new named mesh.
platform::render::MeshPtr TakeMesh(platform::render::Mesh& src, const std::string& name);

// The builders, in the order BuildCity runs them.
void BuildGround(CityBuild& b);
void BuildBuildings(CityBuild& b);
void BuildProps(CityBuild& b);
void BuildPlaces(CityBuild& b);
void BuildTraffic(CityBuild& b);
platform::core::ImagePtr DrawCityMap(const CityPlan& plan, const CityLayout& layout);

}  // namespace content::city
