#pragma once
// Bullet's own heap. Bullet makes and frees small arrays and objects all
// through a step and a query (a compound shape's child algorithms for every
// pair a query meets, contact manifolds, the arrays a narrow phase fills);
// taken from the C allocator, each is a heap allocation in the middle of a
// frame. Installed once for the program (before Bullet's first allocation,
// and again harmlessly by every world), Bullet's blocks come from free lists
// by size class that keep what was freed for the next request: after the
// first frames of a scene, steps and queries take no memory from the system.
// Blocks of more than 64 KiB go to the C allocator as before. Safe from any
// thread; blocks Bullet allocated before the installation are freed the way
// Bullet made them.
namespace platform::physics::internal {

// Routes Bullet's allocations through the free lists (idempotent).
void InstallBulletMemory();

}  // namespace platform::physics::internal
