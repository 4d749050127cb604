#pragma once
// The Detour objects behind a NavMeshSystem, for benchmarks and tools that
// compare the facade with the raw library. Game code never includes this.
class dtNavMesh;
class dtCrowd;

namespace platform::navigation {
class NavMeshSystem;
}

namespace platform::navigation::detail {

// The live mesh, or nullptr before a bake.
dtNavMesh* NativeNavMesh(NavMeshSystem& system);
// Gives a crowd the avoidance settings and filter 0 (every area) that the
// system's own crowd uses.
void ConfigureCrowd(dtCrowd& crowd);
// Update flags the system gives every agent.
unsigned char AgentUpdateFlags();

}  // namespace platform::navigation::detail
