// The desktop host's settings file and the choice of its publisher answers:
// a good file is read whole, a bad one is refused whole with one clear line;
// through the real shell, the menu shows the configured mail domain, pages
// and, when asked to, the publisher entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "app/HostConfig.h"
#include "game/ads/EmailManager.h"
#include "game/ui/MenuUI.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "tests/support/TestWorld.h"

namespace {

using app::HostConfig;

// Replaces whatever the file held. The stream closes on return, so the text is on disk before the
// caller loads it.
void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Gives each test an empty folder and a log capture that lives as long as the test. Counts in the
// log therefore add up over a whole test, and a loop has to compare with the count before its
// step.
class HostConfigTest : public ::testing::Test {
 protected:
  std::string File() const { return (std::filesystem::path(dir.path()) / HostConfig::kFileName).string(); }
  testing_support::TempDir dir;
  platform::core::LogCapture log;
};

TEST_F(HostConfigTest, AGoodFileIsReadWholeAndAMissingOneChangesNothing) {
  HostConfig config;
  // A missing file counts as success and leaves the defaults in place, without a log line; false
  // is for a file that is there but cannot be used.
  EXPECT_TRUE(app::LoadHostConfig(File(), config)) << "no file is no fault";
  EXPECT_TRUE(config.mailDomain.empty());
  EXPECT_EQ(config.mailbox, "support");
  EXPECT_EQ(log.Count("Desktop host settings"), 0);

  Write(File(),
        "# the publisher's own values\n"
        "mail_domain = @publisher.example.org\n"
        "microblog_page = https://publisher.example.org/blog\n"
        "video_page = \"https://publisher.example.org/video\"\n"
        "photos_page = http://publisher.example.org/photos\n"
        "mailbox = service\n"
        "more_game_page = https://publisher.example.org/games\n"
        "policy_page = https://publisher.example.org/privacy\n");
  ASSERT_TRUE(app::LoadHostConfig(File(), config));
  EXPECT_EQ(config.mailDomain, "@publisher.example.org");
  EXPECT_EQ(config.microblogPage, "https://publisher.example.org/blog");
  // The file has this value in quotes and the others bare; the quotes are not part of what is
  // read.
  EXPECT_EQ(config.videoPage, "https://publisher.example.org/video");
  EXPECT_EQ(config.photosPage, "http://publisher.example.org/photos");
  EXPECT_EQ(config.mailbox, "service");
  EXPECT_EQ(config.moreGamePage, "https://publisher.example.org/games");
  EXPECT_EQ(config.policyPage, "https://publisher.example.org/privacy");
}

TEST_F(HostConfigTest, ABadFileIsRefusedWholeWithOneLineAndTheDefaultsStand) {
  // Several cases put a good mail_domain before the bad line. A loader that stored values as it
  // went would leave @ok.example behind, which the check for an empty domain catches.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"an unknown key", "mail_domain = @ok.example\nmail_domian = @typo.example\n"},
      {"a page that is no web address", "mail_domain = @ok.example\nvideo_page = file:///etc/passwd\n"},
      {"a domain without @", "mail_domain = ok.example\n"},
      {"a value with a blank", "mailbox = customer service\n"},
      {"a value far too long", "mailbox = " + std::string(5000, 'x') + "\n"},
      {"a line that is no setting", "mail_domain = @ok.example\n[[[\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(File(), c.text);
    HostConfig config;
    // Earlier cases have already logged their refusals, so each case is measured against the count
    // so far.
    const int before = log.Count("not used");
    EXPECT_FALSE(app::LoadHostConfig(File(), config));
    EXPECT_EQ(log.Count("not used"), before + 1);
    // Both counts rise by one: a single line carries the refusal and the path, and no second line
    // mentions the file.
    EXPECT_EQ(log.Count(File()), before + 1) << "the line names the file";
    EXPECT_TRUE(config.mailDomain.empty()) << "nothing of a half-read file is used";
    EXPECT_TRUE(config.videoPage.empty());
    EXPECT_EQ(config.mailbox, "support");
  }
  // A folder where the file should be cannot be read either.
  std::filesystem::remove(File());
  // create_directory cannot replace a file, so the last case's file has to be removed first.
  std::filesystem::create_directory(File());
  HostConfig config;
  EXPECT_FALSE(app::LoadHostConfig(File(), config));
}

TEST_F(HostConfigTest, TheRunChoosesWhetherThePublisherEntriesShow) {
  HostConfig config;
  config.mailbox = "service";
  config.policyPage = "https://publisher.example.org/privacy";
  platform::host::DesktopHostSettings shown;
  // Turns the option's word into a yes or no and fills the host's answers from it. With show, the
  // mailbox is passed on and the other two entries answer 1, even the one whose page is not set.
  app::ApplyHostConfig(config, app::ShowsPublisherEntries("show"), shown);
  EXPECT_EQ(shown.emailAnswer, "service");
  EXPECT_EQ(shown.moreGameAnswer, "1");
  EXPECT_EQ(shown.policyAnswer, "1");
  EXPECT_EQ(shown.policyUrl, config.policyPage);
  EXPECT_TRUE(shown.moreGameUrl.empty()) << "unset: only logged";
  platform::host::DesktopHostSettings hidden;
  // The same config with its mailbox and policy page still set: hide wins over them, and all three
  // entries answer -1.
  app::ApplyHostConfig(config, app::ShowsPublisherEntries("hide"), hidden);
  EXPECT_EQ(hidden.emailAnswer, "-1");
  EXPECT_EQ(hidden.moreGameAnswer, "-1");
  EXPECT_EQ(hidden.policyAnswer, "-1");
}

// The whole road: the file in the data folder and the option reach the menu.
class HostConfigShell : public HostConfigTest {
 protected:
  // Starts the shell headless on the test's data folder, waits for the menu and returns its mail
  // line, or null when Find does not see it. A settings file has to be written before this call.
  platform::core::GameObject* Menu(const std::string& entries) {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    options.publisherEntries = entries;
    game_ = std::make_unique<app::GameApp>(options);
    game_->PrepareHeadless();
    auto& engine = game_->engine();
    // Stops as soon as the menu scene is active and gives up after 600 steps, which is 10 seconds
    // of game time. Running out is not reported here; it shows in what the caller finds.
    for (int i = 0; i < 600 && engine.activeSceneIndex() != game::world::kMenuScene; ++i) engine.Step(1.0f / 60.0f);
    // Ten more frames let the menu's objects start and settle before they are looked up.
    engine.StepFrames(10, 1.0f / 60.0f);
    return engine.Find("EmailLine");
  }
  // Owns the engine behind the pointer Menu returns, so that pointer is good only while this
  // lives. As a member of the derived class it is destroyed before the base's folder and log
  // capture.
  std::unique_ptr<app::GameApp> game_;
};

TEST_F(HostConfigShell, TheMenuShowsTheConfiguredEntriesWhenAskedTo) {
  Write(File(), "mail_domain = @publisher.example.org\nmicroblog_page = https://publisher.example.org/blog\n");
  platform::core::GameObject* line = Menu("show");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->activeInHierarchy());
  auto* label = line->GetComponentInChildren<platform::ui::Label>(true);
  ASSERT_NE(label, nullptr);
  // The file sets no mailbox, so the default name support is joined to the configured domain.
  EXPECT_EQ(label->text(), "客服邮箱：support@publisher.example.org");
  auto& engine = game_->engine();
  EXPECT_TRUE(engine.Find("MoreGameButton")->activeInHierarchy());
  EXPECT_TRUE(engine.Find("PolicyButton")->activeInHierarchy());
  auto* menu = engine.FindObjectOfType<game::ui::MenuUI>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->socialPages.microblog, "https://publisher.example.org/blog");
  EXPECT_EQ(menu->socialPages.video, "https://citygame.example/social/video") << "unset: the placeholder";
}

TEST_F(HostConfigShell, ByDefaultTheEntriesHideAsOnADeviceWithoutThem) {
  // The null is asserted first, but it alone would also fit a menu that never loaded; the two
  // buttons below are looked up the same way.
  ASSERT_EQ(Menu("hide"), nullptr) << "found only while active";
  auto& engine = game_->engine();
  EXPECT_EQ(engine.Find("MoreGameButton"), nullptr);
  EXPECT_EQ(engine.Find("PolicyButton"), nullptr);
}

}  // namespace
