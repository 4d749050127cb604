#pragma once
// Plain settings of the navigation bake and of the shared crowd. The bake
// settings take part in the cache key, so changing any of them bakes again.
// Lengths are metres; cell counts are voxels of `cellSize` x `cellHeight`.
namespace platform::navigation {

struct NavBakeSettings {
  float cellSize = 0.2f;              // horizontal voxel size
  float cellHeight = 0.1f;            // vertical voxel size
  float agentHeight = 1.8f;           // clearance needed above a walkable surface
  float agentRadius = 0.3f;           // walls are kept this far from the mesh edge
  float agentMaxClimb = 0.4f;         // steps up to this height are walkable
  float agentMaxSlope = 45.0f;        // degrees
  int tileSize = 64;                  // cells along one side of a tile
  int regionMinSize = 8;              // islands smaller than this squared (cells) are dropped
  int regionMergeSize = 20;           // regions smaller than this squared (cells) merge into neighbours
  float edgeMaxLength = 12.0f;        // longest polygon edge along a wall
  float edgeMaxError = 1.3f;          // contour simplification, in cells
  float detailSampleDistance = 6.0f;  // cells between height samples
  float detailSampleMaxError = 1.0f;  // in cell heights
  // Threads baking tiles at once; the result is the same for any count, so
  // this one is not part of the cache key.
  int bakeThreads = 4;
};

struct NavCrowdSettings {
  int initialCapacity = 128;    // the crowd doubles when it is full
  float maxAgentRadius = 2.0f;  // largest agent expected (placement and neighbour search)
  // Half size of the box searched around a destination for the nearest
  // point on the mesh that the agent may use.
  float destinationSearchExtent = 5.0f;
  float separationWeight = 2.0f;
};

}  // namespace platform::navigation
