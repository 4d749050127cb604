// Visibility reports computed on the CPU (no GL): view volume, per-layer
// distances, far clip, cameras turning and objects crossing a distance.
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "platform/core/Random.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"

#include <array>

using namespace render_test;

class RenderVisibility : public testing_support::TestWorld {
 protected:
  // The report list is a static shared by every test in the process, so entries left by an earlier
  // test would break the exact comparisons.
  RenderVisibility() { Reports().clear(); }
};

struct LayerCase {
  int layer;
  float z;  // box centre straight ahead; the box is 1 m wide
  bool visible;
};

TEST_F(RenderVisibility, LayerDistancesAndFarClip) {
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  cam.farClipPlane = 100.0f;
  cam.layerCullDistances[14] = 40.0f;
  cam.layerCullDistances[15] = 250.0f;  // beyond the far clip: cut at the far clip
  // A box counts as visible while its near face, half a metre before its centre, is within the
  // distance. At z 100.4 the face is at 99.9 and inside the far clip of 100, at 100.6 it is at
  // 100.1 and outside. On layer 14 the same holds around 40 m: 39 is seen, 40.6 is not.
  const LayerCase cases[] = {
      {0, 50.0f, true},    {0, 100.4f, true},  {0, 100.6f, false}, {0, -5.0f, false},
      {14, 39.0f, true},   {14, 40.6f, false}, {14, 60.0f, false}, {15, 99.0f, true},
      {15, 101.0f, false}, {16, 0.2f, true},  // the box reaches past the near plane
  };
  // Kept in step with the cases, so that index i means the same box in both.
  std::vector<MeshRenderer*> renderers;
  for (const LayerCase& c : cases)
    renderers.push_back(&MakeBox("L" + std::to_string(c.layer) + "z" + std::to_string(c.z), Vec3(0, 0, c.z), c.layer));
  Step();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << "layer " << cases[i].layer << " at z " << cases[i].z;
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(0), 100.0f);
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(14), 40.0f);
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(15), 100.0f);
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(40), 100.0f);  // no such layer: the far clip

  std::vector<float> table(32, 10.0f);
  cam.SetLayerCullDistances(std::vector<float>(31, 5.0f));  // wrong size: refused
  EXPECT_FLOAT_EQ(cam.CullDistanceForLayer(14), 40.0f);
  EXPECT_TRUE(log.Contains("31 layer cull distances"));
  cam.SetLayerCullDistances(table);
  Step();
  // All 32 layers now end at 10 m, so a box in front shows while z - 0.5 is below 10, whatever its
  // layer. The check on z above 0 leaves out the box behind the camera.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(renderers[i]->isVisible(), cases[i].z > 0.0f && cases[i].z < 10.5f) << "z " << cases[i].z;
}

TEST_F(RenderVisibility, CameraTurningSendsOneReportPerChange) {
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  MeshRenderer& ahead = MakeBox("Ahead", Vec3(0, 0, 20));
  MeshRenderer& behind = MakeBox("Behind", Vec3(0, 0, -20));
  EXPECT_FALSE(ahead.isVisible());  // nothing is visible before the first evaluation
  Step();
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Ahead+"}));
  Step(3);
  EXPECT_EQ(Reports().size(), 1u);  // no change, no report

  // Both boxes change in the same step, and the reports come in creation order: Ahead was made
  // first, so its loss is reported before Behind is gained.
  cam.transform().SetEulerAngles(Vec3(0, 180, 0));
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Ahead+", "Ahead-", "Behind+"}));
  cam.transform().SetEulerAngles(Vec3(0, 90, 0));  // both out of a 60 degree view
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Ahead+", "Ahead-", "Behind+", "Behind-"}));
  EXPECT_FALSE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
}

TEST_F(RenderVisibility, ObjectCrossingItsLayerDistance) {
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  cam.layerCullDistances[14] = 40.0f;
  MeshRenderer& car = MakeBox("Car", Vec3(0, 0, 30), 14);
  Step();
  EXPECT_TRUE(car.isVisible());
  // The near face is now at 44.5 m, past the 40 m of layer 14 but well within the far clip.
  car.transform().SetPosition(Vec3(0, 0, 45));
  Step();
  EXPECT_FALSE(car.isVisible());
  // The box itself does not move here, so the layer change alone has to bring it back into view.
  car.gameObject().SetLayer(0);  // the default layer draws to the far clip
  Step();
  EXPECT_TRUE(car.isVisible());
  cam.layerCullDistances[0] = 10.0f;
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Car+", "Car-", "Car+", "Car-"}));
}

TEST_F(RenderVisibility, AnyEnabledCameraAndItsCullingMask) {
  Camera& front = MakeCamera("Front", Vec3(0.0f));
  Camera& back = MakeCamera("Back", Vec3(0.0f), 180.0f);
  MeshRenderer& r = MakeBox("Box", Vec3(0, 0, -10), 3);
  Step();
  EXPECT_TRUE(r.isVisible());  // seen by the back camera only
  // Clears the bit of layer 3, the layer of the box, in the one camera that faces it.
  back.cullingMask &= ~(1u << 3);
  Step();
  EXPECT_FALSE(r.isVisible());
  back.cullingMask = 0xFFFFFFFFu;
  Step();
  EXPECT_TRUE(r.isVisible());
  back.SetEnabled(false);
  Step();
  EXPECT_FALSE(r.isVisible());
  // The front camera looks the other way and did not see the box, so losing it changes nothing.
  // One enabled camera that sees the box is enough.
  front.gameObject().SetActive(false);
  back.SetEnabled(true);
  Step();
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Box+", "Box-", "Box+", "Box-", "Box+"}));
}

TEST_F(RenderVisibility, ReportsFollowCreationOrderAndSkipDisabledComponents) {
  MakeCamera("Cam", Vec3(0.0f));
  // The names are out of alphabetical order on purpose of the check: C before A in the reports can
  // only come from the order of creation.
  MakeBox("C", Vec3(1, 0, 10));
  MakeBox("A", Vec3(-1, 0, 10));
  MeshRenderer& b = MakeBox("B", Vec3(0, 0, 10));
  // Only the recorder is switched off, not the renderer, so B gets no report while its visible
  // state is still kept up to date.
  b.gameObject().GetComponent<VisibilityRecorder>()->SetEnabled(false);
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"C+", "A+"}));
  EXPECT_TRUE(b.isVisible());
}

TEST_F(RenderVisibility, SwitchedOffRendererIsInvisibleWithoutReport) {
  MakeCamera("Cam", Vec3(0.0f));
  MeshRenderer& r = MakeBox("Box", Vec3(0, 0, 10));
  Step();
  // Switching the renderer off makes it invisible without a "Box-". When it comes back it counts
  // as newly seen, which is why the list ends with two "Box+" in a row.
  r.SetEnabled(false);
  Step();
  EXPECT_FALSE(r.isVisible());
  r.SetEnabled(true);
  Step();
  EXPECT_TRUE(r.isVisible());
  r.gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Box+", "Box+"}));
}

TEST_F(RenderVisibility, ReportsMaySwitchOffLaterRenderers) {
  // Switches another object off from inside a report, while the engine is still sending the
  // reports of that frame.
  struct HideOther : core::Component {
    core::Ref<core::GameObject> other;
    void OnBecameVisible() override {
      if (auto* o = other.get()) o->SetActive(false);
      Reports().push_back("hid");
    }
  };
  MakeCamera("Cam", Vec3(0.0f));
  MeshRenderer& first = MakeBox("First", Vec3(0, 0, 10));
  MeshRenderer& second = MakeBox("Second", Vec3(0, 0, 12));
  // Added after the recorder that MakeBox puts on the object, so "First+" is logged before "hid".
  // Second was made later than First, so its own report is still to come when it is switched off,
  // and it must be dropped.
  first.gameObject().AddComponent<HideOther>().other = core::RefTo(&second.gameObject());
  Step(2);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"First+", "hid"}));
  EXPECT_FALSE(second.isVisible());
  core::Destroy(&first.gameObject());
  Step();
  // Second was left invisible when its report was dropped, so it is reported as newly seen now.
  second.gameObject().SetActive(true);
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"First+", "hid", "Second+"}));
}

TEST_F(RenderVisibility, MainCameraPrefersTheTag) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("First", Vec3(0.0f));
  Camera& tagged = MakeCamera("Tagged", Vec3(0.0f));
  EXPECT_EQ(Camera::main(), &first);
  tagged.gameObject().SetTag(kMainCameraTag);
  EXPECT_EQ(Camera::main(), &tagged);
  // A disabled camera is passed over even with the tag, and the choice falls back to First.
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.depth = 5.0f;
  MakeCamera("Third", Vec3(0.0f));
  // Tagged is still disabled, so the list holds First and Third. Depth 5 puts First at the end
  // although it was created earlier.
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back(), &first);  // highest depth draws last
}

// A seeded scene changed at random between frames (parents and renderers
// moved and turned, renderers moved between parents, meshes swapped and
// edited, layers changed, objects and renderers switched off and on, the
// camera moved), checked each frame against visibility worked out from the
// local poses alone: every renderer's state and the reports, in creation
// order. The test never reads a cached pose, so a pass that misses a moved
// transform cannot be rescued by it.
TEST_F(RenderVisibility, EveryKindOfChangeReachesTheStatesAndReports) {
  // The fixed seed gives the same changes in each run, so a failing frame can be reproduced.
  core::RandomGenerator random(kSeed);
  Camera& cam = MakeCamera("Cam", Vec3(0.0f));
  cam.farClipPlane = 80.0f;
  cam.layerCullDistances[14] = 25.0f;
  // Hides layer 9 from the camera, so a move to that layer must make a renderer invisible wherever
  // it stands.
  cam.cullingMask = ~(1u << 9);
  auto randomPlace = [&] {
    return Vec3(random.Range(-30.0f, 30.0f), random.Range(-4.0f, 4.0f), random.Range(-15.0f, 90.0f));
  };
  std::vector<core::Transform*> holders;
  for (int i = 0; i < 6; ++i) {
    holders.push_back(&core::GameObject::Create("H" + std::to_string(i)).transform());
    holders.back()->SetPosition(randomPlace() * 0.3f);
  }
  // Several renderers can hold this mesh at once, so one edit of its points can change the bounds
  // of all of them.
  MeshPtr editable = MeshBuilder::Box(Vec3(2.0f));
  // The last two entries, a mesh without points and no mesh at all, must make a renderer
  // invisible.
  const std::vector<MeshPtr> meshes = {MeshBuilder::Box(Vec3(1.0f)), MeshBuilder::Box(Vec3(12.0f)), editable,
                                       Mesh::Make("Empty"), nullptr};
  std::vector<MeshRenderer*> renderers;
  std::vector<core::Transform*> parentChoices = holders;
  for (int i = 0; i < 50; ++i) {
    MeshRenderer& r = MakeBox("R" + std::to_string(i), randomPlace());
    // The upper end of an integer range is excluded, as the index draws show, so about two in
    // three boxes get a parent. At this stage the choices are the holders and earlier boxes, so no
    // cycle can arise.
    if (random.Range(0, 3) != 0) {
      core::Transform* parent =
          parentChoices[static_cast<size_t>(random.Range(0, static_cast<int>(parentChoices.size())))];
      r.transform().SetParent(parent, random.Range(0, 2) == 0);
    }
    renderers.push_back(&r);
    parentChoices.push_back(&r.transform());
  }
  // Multiplies the local matrices from the object up to its root. A parent at x 10 with scale 2
  // and a child at local x 3 put the child at x 16. The lambda gets itself as an argument because
  // it has no name to call, and its return type is spelled out because the recursion needs it.
  auto modelWorld = [](auto&& self, const core::Transform& t) -> Mat4 {
    Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.0f), t.localScale());
    return t.parent() ? self(self, *t.parent()) * local : local;
  };
  auto registered = [](const MeshRenderer& r) { return r.enabled() && r.gameObject().activeInHierarchy(); };
  std::vector<bool> state(renderers.size(), false);
  std::vector<bool> switchedOff(renderers.size(), false);
  // Marks renderers that are off at this moment and leaves earlier marks alone. It runs after each
  // change because a renderer can go off and on again before the next step. Such a renderer counts
  // as invisible beforehand, so if it is seen again it sends a second "+" with no "-" between.
  auto noteSwitchedOff = [&] {
    for (size_t i = 0; i < renderers.size(); ++i)
      if (!registered(*renderers[i])) switchedOff[i] = true;
  };

  size_t reportCount = 0;
  for (int frame = 0; frame < 240; ++frame) {
    // Makes 0 to 4 changes. Frames with none check that an unchanged scene sends no reports.
    for (int ops = random.Range(0, 5); ops > 0; --ops) {
      MeshRenderer& r = *renderers[static_cast<size_t>(random.Range(0, static_cast<int>(renderers.size())))];
      core::Transform& holder = *holders[static_cast<size_t>(random.Range(0, static_cast<int>(holders.size())))];
      switch (random.Range(0, 10)) {
        case 0:
          holder.SetPosition(randomPlace() * 0.3f);
          break;
        case 1:
          holder.SetRotation(QuatFromEuler(Vec3(0, random.Range(-180.0f, 180.0f), 0)));
          break;
        case 2:
          r.transform().SetLocalPosition(randomPlace());
          break;
        case 3:
          r.mesh = meshes[static_cast<size_t>(random.Range(0, static_cast<int>(meshes.size())))];
          break;
        // The points are written directly, so MarkChanged has to follow for the new bounds to be
        // noticed. The factors build up over the frames.
        case 4: {
          float s = random.Range(0.5f, 2.0f);
          for (Vec3& p : editable->positions) p *= s;
          editable->MarkChanged();
          break;
        }
        // The three layers stand for three outcomes: cut at the far clip of 80, cut at 25, and
        // masked out.
        case 5:
          r.gameObject().SetLayer(std::array<int, 3>{0, 14, 9}[static_cast<size_t>(random.Range(0, 3))]);
          break;
        // Switching a holder off also takes out everything below it, which is why registered asks
        // for activeInHierarchy and not for the object's own switch.
        case 6: {
          core::GameObject& o = random.Range(0, 2) == 0 ? r.gameObject() : holder.gameObject();
          o.SetActive(!o.activeSelf());
          break;
        }
        case 7:
          r.SetEnabled(!r.enabled());
          break;
        // The choices include the renderer itself and objects below it, so a draw can ask for a
        // cycle. The climb in modelWorld ends at a null parent and so relies on SetParent not
        // leaving one.
        case 8: {
          core::Transform* parent =
              parentChoices[static_cast<size_t>(random.Range(0, static_cast<int>(parentChoices.size())))];
          r.transform().SetParent(random.Range(0, 4) == 0 ? nullptr : parent, random.Range(0, 2) == 0);
          break;
        }
        default:
          cam.transform().SetPosition(Vec3(random.Range(-5.0f, 5.0f), 0.0f, random.Range(-5.0f, 5.0f)));
          cam.transform().SetRotation(QuatFromEuler(Vec3(0, random.Range(-60.0f, 60.0f), 0)));
      }
      noteSwitchedOff();
    }
    Reports().clear();
    Step();

    std::vector<std::string> expectedReports;
    Vec3 camPosition = cam.transform().position();
    Vec3 camForward = glm::normalize(cam.transform().forward());
    Frustum frustum = cam.frustum();
    // The index order is the creation order, so the expected reports are gathered in the order the
    // engine has to send them.
    for (size_t i = 0; i < renderers.size(); ++i) {
      const MeshRenderer& r = *renderers[i];
      bool before = switchedOff[i] ? false : state[i];
      bool now = false;
      if (registered(r) && r.mesh && !r.mesh->positions.empty()) {
        int layer = r.gameObject().layer();
        Bounds box = r.mesh->bounds().Transformed(modelWorld(modelWorld, r.transform()));
        now = ((cam.cullingMask >> layer) & 1u) &&
              frustum.IntersectsWithin(box, camPosition, camForward, cam.CullDistanceForLayer(layer));
      }
      // A renderer that is off gets no "-" even if it was visible in the last frame. Its state
      // still has to be false.
      if (registered(r) && now != before) expectedReports.push_back(r.gameObject().name() + (now ? "+" : "-"));
      ASSERT_EQ(r.isVisible(), now) << "frame " << frame << ", " << r.gameObject().name();
      state[i] = now;
      // Carries the mark into the next frame. If the first change there switches the renderer back
      // on, noteSwitchedOff would run too late to see that it had been off.
      switchedOff[i] = !registered(r);
    }
    ASSERT_EQ(Reports(), expectedReports) << "frame " << frame;
    reportCount += expectedReports.size();
  }
  // Keeps the test from passing on a scene in which hardly anything is seen or lost.
  EXPECT_GT(reportCount, 200u) << "the scene should keep changing what is seen";
}
