// The baked mesh is cached in the data folder: a second start of the same
// scene loads it, a damaged file is rebuilt, other geometry bakes anew, and
// a loaded mesh moves agents exactly as the freshly baked one did.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSystem.h"
#include "tests/platform/navigation/NavTown.h"
#include "tests/support/TestWorld.h"

using platform::Vec3;
using platform::navigation::NavAgent;
using platform::navigation::NavArea;
using platform::navigation::NavMeshSystem;

namespace {

class NavMeshCacheTest : public testing_support::TestWorld {
 protected:
  // A fresh engine on the same data folder, with the town loaded.
  NavMeshSystem& StartTown(bool restart) {
    if (restart) RestartEngine();
    nav_test::RegisterTown(engine());
    engine().LoadScene(nav_test::kTownScene);
    return engine().System<NavMeshSystem>();
  }
  // Where one walker is at each of 240 frames on the town's standard route.
  std::vector<Vec3> Trajectory() {
    NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
    NavAgent& b = nav_test::MakeWalker("other", Vec3(12, 0, -5));
    EXPECT_TRUE(a.SetDestination(Vec3(12, 0, -4)));
    EXPECT_TRUE(b.SetDestination(Vec3(-12, 0, -6)));
    std::vector<Vec3> out;
    for (int i = 0; i < 240; ++i) {
      Step();
      out.push_back(a.transform().position());
      out.push_back(b.transform().position());
    }
    return out;
  }
};

TEST_F(NavMeshCacheTest, SecondStartLoadsTheCacheAndMovesAgentsTheSame) {
  NavMeshSystem& first = StartTown(false);
  ASSERT_TRUE(first.hasMesh());
  EXPECT_EQ(first.bakeCount(), 1);
  EXPECT_EQ(first.cacheLoadCount(), 0);
  EXPECT_TRUE(log.Contains("NavMesh baked"));
  const std::string file = first.cacheFile();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(file.rfind(dataDir.path() + "/navcache/", 0), 0u);
  const int polygons = first.polygonCount();
  const std::vector<Vec3> baked = Trajectory();

  log.Clear();
  NavMeshSystem& second = StartTown(true);
  ASSERT_TRUE(second.hasMesh());
  EXPECT_EQ(second.bakeCount(), 0);
  EXPECT_EQ(second.cacheLoadCount(), 1);
  EXPECT_TRUE(log.Contains("NavMesh loaded from cache"));
  EXPECT_FALSE(log.Contains("NavMesh baked"));
  EXPECT_EQ(second.cacheFile(), file);
  EXPECT_EQ(second.polygonCount(), polygons);
  const std::vector<Vec3> loaded = Trajectory();
  ASSERT_EQ(loaded.size(), baked.size());
  for (size_t i = 0; i < baked.size(); ++i) ASSERT_EQ(loaded[i], baked[i]) << "sample " << i;
  EXPECT_GT(nav_test::FlatDistance(baked.front(), baked[baked.size() - 2]), 5.0f);
}

TEST_F(NavMeshCacheTest, DamagedCacheIsRebuilt) {
  struct Damage {
    const char* name;
    std::function<void(const std::string&)> apply;
  };
  auto resize = [](const std::string& f, double keep) {
    std::filesystem::resize_file(f, static_cast<uintmax_t>(static_cast<double>(std::filesystem::file_size(f)) * keep));
  };
  auto poke = [](const std::string& f, double where) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    const auto at = static_cast<std::streamoff>(static_cast<double>(std::filesystem::file_size(f)) * where);
    io.seekg(at);
    char c = 0;
    io.get(c);
    io.seekp(at);
    io.put(static_cast<char>(c ^ 0x5A));
  };
  const Damage damages[] = {
      {"truncated", [&](const std::string& f) { resize(f, 0.5); }},
      {"empty", [&](const std::string& f) { resize(f, 0.0); }},
      {"flipped byte in a tile", [&](const std::string& f) { poke(f, 0.6); }},
      {"wrong magic", [&](const std::string& f) { poke(f, 0.0); }},
      {"trailing garbage", [](const std::string& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "junk"; }},
      {"written by another build",
       [&](const std::string& f) { poke(f, 16.5 / static_cast<double>(std::filesystem::file_size(f))); }},
  };
  std::string file = StartTown(false).cacheFile();
  ASSERT_FALSE(file.empty());
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    d.apply(file);
    log.Clear();
    NavMeshSystem& nav = StartTown(true);
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_EQ(nav.bakeCount(), 1);
    EXPECT_EQ(nav.cacheLoadCount(), 0);
    ASSERT_TRUE(nav.hasMesh());
    NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
    EXPECT_TRUE(a.SetDestination(Vec3(12, 0, -5)));
    // The rewritten file is good again.
    NavMeshSystem& again = StartTown(true);
    EXPECT_EQ(again.cacheLoadCount(), 1);
    EXPECT_EQ(again.bakeCount(), 0);
  }
}

TEST_F(NavMeshCacheTest, OtherGeometryOrSettingsBakeAgain) {
  const std::string townFile = StartTown(false).cacheFile();
  // Same scene plus one more kiosk: a new key.
  RestartEngine();
  engine().RegisterScene(nav_test::kTownScene, "NavTown", [] {
    nav_test::BuildTown();
    nav_test::Slab("Kiosk", NavArea::kNotWalkable, -13, -11, 0, 2).transform().SetPosition(Vec3(-12, 1, 1));
  });
  engine().LoadScene(nav_test::kTownScene);
  NavMeshSystem& kiosk = engine().System<NavMeshSystem>();
  EXPECT_EQ(kiosk.bakeCount(), 1);
  EXPECT_NE(kiosk.cacheFile(), townFile);
  // Same geometry, other agent radius: a new key too.
  RestartEngine();
  nav_test::RegisterTown(engine());
  engine().System<NavMeshSystem>().bakeSettings().agentRadius = 0.5f;
  engine().LoadScene(nav_test::kTownScene);
  NavMeshSystem& wide = engine().System<NavMeshSystem>();
  EXPECT_EQ(wide.bakeCount(), 1);
  EXPECT_NE(wide.cacheFile(), townFile);
  // And the plain town still loads its own file.
  NavMeshSystem& plain = StartTown(true);
  EXPECT_EQ(plain.cacheLoadCount(), 1);
  EXPECT_EQ(plain.cacheFile(), townFile);
}

TEST_F(NavMeshCacheTest, BakeIsTheSameOnAnyThreadCount) {
  auto bytes = [](const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<std::vector<char>> files;
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    RestartEngine();
    std::filesystem::remove_all(dataDir.path() + "/navcache");
    nav_test::RegisterTown(engine());
    engine().System<NavMeshSystem>().bakeSettings().bakeThreads = threads;
    engine().LoadScene(nav_test::kTownScene);
    NavMeshSystem& nav = engine().System<NavMeshSystem>();
    ASSERT_EQ(nav.bakeCount(), 1);
    files.push_back(bytes(nav.cacheFile()));
    ASSERT_GT(files.back().size(), 1000u);
  }
  EXPECT_EQ(files[1], files[0]);
  EXPECT_EQ(files[2], files[0]);
}

TEST_F(NavMeshCacheTest, AnUnwritableCacheFolderStillGivesAMesh) {
  std::ofstream(dataDir.path() + "/navcache") << "a file where the folder should be";
  NavMeshSystem& nav = StartTown(false);
  EXPECT_TRUE(nav.hasMesh());
  EXPECT_TRUE(log.Contains("NavMesh cache not written"));
  EXPECT_TRUE(nav.cacheFile().empty());
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
  EXPECT_TRUE(a.SetDestination(Vec3(12, 0, -5)));
  NavMeshSystem& again = StartTown(true);
  EXPECT_EQ(again.bakeCount(), 1);
  EXPECT_EQ(again.cacheLoadCount(), 0);
}

// The cache file's layout, as the game writes it: a 48-byte header (magic,
// version, reserved, build key, geometry hash, payload size, FNV-1a 64
// checksum of the payload), then the mesh parameters (36 bytes), then each
// tile as its byte count and its bytes.
constexpr size_t kFileHeader = 48;
constexpr size_t kChecksumAt = 40;
constexpr size_t kFirstTileAt = kFileHeader + 36 + 4;

std::vector<unsigned char> ReadBytes(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` back with the checksum recomputed, as anyone could.
void WriteWithChecksum(const std::string& f, std::vector<unsigned char> bytes) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = kFileHeader; i < bytes.size(); ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  std::memcpy(bytes.data() + kChecksumAt, &h, sizeof h);
  std::ofstream(f, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A tile whose counts or indices were altered and its checksum recomputed
// is refused before Detour reads it, and the file is baked again.
TEST_F(NavMeshCacheTest, AlteredTilesWithARecomputedChecksumAreRefused) {
  struct Alteration {
    const char* name;
    size_t offset;  // within the first tile
    int32_t value;
  };
  const Alteration alterations[] = {
      {"polygon count", offsetof(dtMeshHeader, polyCount), 60000},
      {"vertex count", offsetof(dtMeshHeader, vertCount), 1 << 20},
      {"link count", offsetof(dtMeshHeader, maxLinkCount), -5},
      {"detail mesh count", offsetof(dtMeshHeader, detailMeshCount), 0},
      {"detail triangle count", offsetof(dtMeshHeader, detailTriCount), 1 << 22},
      {"bounding-volume node count", offsetof(dtMeshHeader, bvNodeCount), 1 << 30},
      {"off-mesh connection count", offsetof(dtMeshHeader, offMeshConCount), 3},
      {"off-mesh base", offsetof(dtMeshHeader, offMeshBase), -1},
      {"tile version", offsetof(dtMeshHeader, version), 99},
      // The first polygon's first vertex index, just past the vertices.
      {"polygon vertex index", 0, 0xFFFF},
  };
  const std::string file = StartTown(false).cacheFile();
  ASSERT_FALSE(file.empty());
  const std::vector<unsigned char> good = ReadBytes(file);
  dtMeshHeader header;
  std::memcpy(&header, good.data() + kFirstTileAt, sizeof header);
  ASSERT_EQ(header.magic, DT_NAVMESH_MAGIC);
  const size_t vertsAt = (sizeof(dtMeshHeader) + 3) & ~size_t{3};
  const size_t polysAt = vertsAt + ((sizeof(float) * 3 * static_cast<size_t>(header.vertCount) + 3) & ~size_t{3});
  for (const Alteration& a : alterations) {
    SCOPED_TRACE(a.name);
    std::vector<unsigned char> bytes = good;
    if (a.offset == 0) {
      const uint16_t index = static_cast<uint16_t>(a.value);
      std::memcpy(bytes.data() + kFirstTileAt + polysAt + offsetof(dtPoly, verts), &index, sizeof index);
    } else {
      std::memcpy(bytes.data() + kFirstTileAt + a.offset, &a.value, sizeof a.value);
    }
    WriteWithChecksum(file, bytes);
    log.Clear();
    NavMeshSystem& nav = StartTown(true);
    EXPECT_TRUE(log.Contains("is damaged (tile 0: "));
    EXPECT_EQ(nav.bakeCount(), 1);
    EXPECT_EQ(nav.cacheLoadCount(), 0);
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_EQ(ReadBytes(file), good) << "baked and written again";
  }
}

// A start that loads the file and dies before its first frame is over (a
// crash, a kill) leaves the trial marker: the next start bakes again.
TEST_F(NavMeshCacheTest, AFileWhoseLoadNeverReachedAFrameIsNotTrustedAgain) {
  const std::string file = StartTown(false).cacheFile();
  ASSERT_FALSE(file.empty());
  const std::string marker = file + ".trial";
  EXPECT_FALSE(std::filesystem::exists(marker));

  // A start that runs its first frame trusts the file again.
  NavMeshSystem& ran = StartTown(true);
  EXPECT_EQ(ran.cacheLoadCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(marker));
  Step();
  EXPECT_FALSE(std::filesystem::exists(marker));

  // A start that dies right after loading.
  RestartEngine();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    nav_test::RegisterTown(engine());
    engine().LoadScene(nav_test::kTownScene);
    _exit(engine().System<NavMeshSystem>().cacheLoadCount() == 1 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the dying start loaded the file";
  EXPECT_TRUE(std::filesystem::exists(marker));

  log.Clear();
  NavMeshSystem& next = StartTown(true);
  EXPECT_TRUE(log.Contains("did not reach its first frame); baking again"));
  EXPECT_EQ(next.bakeCount(), 1);
  EXPECT_EQ(next.cacheLoadCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(marker));
  // The file baked anew is trusted as any other.
  NavMeshSystem& after = StartTown(true);
  EXPECT_EQ(after.cacheLoadCount(), 1);
}

}  // namespace
