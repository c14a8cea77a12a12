// Where the desktop game keeps a player's files, and what it says about an ad unit set wrong:
// what the player's environment gives the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "ads/ad_units.h"
#include "app/settings_source.h"
#include "platform/sdl/sdl_window.h"

namespace trastes {
namespace {

// The lookups are passed in as functions, so the rule is tested without touching the real
// environment or password database. An absolute XDG_DATA_HOME wins, then an absolute HOME with
// .local/share added, then the database's home on the same terms; with none of these there is no
// folder.
TEST(PlayerEnvironment, TheDataFolderFollowsTheXdgRuleAndFallsBackToThePasswordDatabase) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg_data_home, home, password_home;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"an absolute XDG_DATA_HOME", "/data/me", "/home/me", "/home/pw", "/data/me"},
      {"a relative XDG_DATA_HOME", "data", "/home/me", "/home/pw", "/home/me/.local/share"},
      {"an empty XDG_DATA_HOME", "", "/home/me", "/home/pw", "/home/me/.local/share"},
      {"no XDG_DATA_HOME", std::nullopt, "/home/me", "/home/pw", "/home/me/.local/share"},
      {"no HOME", std::nullopt, std::nullopt, "/home/pw", "/home/pw/.local/share"},
      {"a relative HOME", "rel", "me", "/home/pw", "/home/pw/.local/share"},
      {"no home anywhere", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"a relative home in the database", std::nullopt, std::nullopt, "pw", std::nullopt},
  };
  for (const Case& c : cases) {
    // Counts the calls to the second function, to show that the database is consulted only when
    // needed.
    int database_asked = 0;
    const auto found = SdlWindow::xdg_data_home(
        [&](const char* name) -> const char* {
          const std::string asked = name;
          // A name other than these two gives a null pointer, as for an unset variable.
          const std::optional<std::string>* value = asked == "XDG_DATA_HOME" ? &c.xdg_data_home
                                                    : asked == "HOME"        ? &c.home
                                                                             : nullptr;
          // Null stands for unset, as with getenv, while an empty value is still a pointer to a
          // string. The pointer refers into `c`, which outlives the call.
          return value && *value ? (*value)->c_str() : nullptr;
        },
        [&] {
          ++database_asked;
          return c.password_home;
        });
    EXPECT_EQ(found, c.expected ? std::optional<std::filesystem::path>(*c.expected) : std::nullopt)
        << c.name;
    // With "rel" and "me" neither path is absolute, so one question to the database is expected;
    // with "data" and "/home/me" HOME settles it and none is.
    const bool home_known = (c.xdg_data_home && c.xdg_data_home->starts_with('/')) ||
                            (c.home && c.home->starts_with('/'));
    EXPECT_EQ(database_asked, home_known ? 0 : 1) << c.name;
  }
}

// The environment variable `name` set to `value` for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied, because the setenv that follows may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before is removed again, not left behind with an empty value.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlayerEnvironment, TheDataFolderIsMadeForThePlayerAloneAndNeverUnderTheWorkingFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("trastes_data_" + std::to_string(::getpid()));
  fs::create_directories(root / "work");
  const fs::path was = fs::current_path();
  // From here a relative path would resolve inside work, which is where the check for a stray
  // "relative" folder looks.
  fs::current_path(root / "work");
  {
    ScopedVariable relative("XDG_DATA_HOME", "relative/share");
    ScopedVariable home("HOME", (root / "home").string());
    const fs::path folder = SdlWindow::data_folder();
    EXPECT_EQ(folder, root / "home" / ".local" / "share" / "trastes" / "trastes");
    EXPECT_TRUE(fs::is_directory(folder));
    // The mask keeps just the read, write and execute bits of owner, group and others; the owner
    // must have all three and the rest none.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(root / "work" / "relative"));
  }
  {
    ScopedVariable absolute("XDG_DATA_HOME", (root / "xdg").string());
    EXPECT_EQ(SdlWindow::data_folder(), root / "xdg" / "trastes" / "trastes");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "trastes" / "trastes"));
  }
  // Step back out first, so that the process is not left in a folder that has been deleted.
  fs::current_path(was);
  fs::remove_all(root);
}

// The two good units share their 16 digits, which name the publisher; kOtherPublisher differs from
// kGoodBanner in those digits alone.
const std::string kGoodInit = std::string(kAdUnitPrefix) + "1234567890123456/0123456789";
const std::string kGoodBanner = std::string(kAdUnitPrefix) + "1234567890123456/9876543210";
const std::string kOtherPublisher = std::string(kAdUnitPrefix) + "6543210987654321/9876543210";

TEST(PlayerEnvironment, AMalformedAdUnitFromTheEnvironmentNamesItsVariable) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* message;  // "" when the settings are fine
  };
  // When both units are malformed the message names the init unit. Two well-formed units can still
  // be refused together, for differing publishers, and then both variables are named.
  const Case cases[] = {
      {{{"TRASTES_AD_INIT_UNIT_ID", "my-unit"}},
       "ad_init_unit_id is not an ad unit of the form ca-app-pub-<16 digits>/<10 digits> (set by "
       "the environment variable TRASTES_AD_INIT_UNIT_ID)"},
      {{{"TRASTES_AD_BANNER_UNIT_ID", "ca-app-pub-1/2"}, {"TRASTES_AD_INIT_UNIT_ID", kGoodInit}},
       "ad_banner_unit_id is not an ad unit of the form ca-app-pub-<16 digits>/<10 digits> (set "
       "by the environment variable TRASTES_AD_BANNER_UNIT_ID)"},
      {{{"TRASTES_AD_BANNER_UNIT_ID", "x"}, {"TRASTES_AD_INIT_UNIT_ID", "y"}},
       "ad_init_unit_id is not an ad unit of the form ca-app-pub-<16 digits>/<10 digits> (set by "
       "the environment variable TRASTES_AD_INIT_UNIT_ID)"},
      {{{"TRASTES_AD_BANNER_UNIT_ID", kOtherPublisher}, {"TRASTES_AD_INIT_UNIT_ID", kGoodInit}},
       "ad_init_unit_id and ad_banner_unit_id belong to different publishers (set by the "
       "environment variables TRASTES_AD_INIT_UNIT_ID and TRASTES_AD_BANNER_UNIT_ID)"},
      {{{"TRASTES_AD_BANNER_UNIT_ID", kGoodBanner}, {"TRASTES_AD_INIT_UNIT_ID", kGoodInit}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // The map stands in for the environment, and a name it lacks reads as unset.
    const auto settings = load_settings([&](const std::string& name) -> std::optional<std::string> {
      const auto found = c.environment.find(name);
      if (found == c.environment.end()) return std::nullopt;
      return found->second;
    });
    // Holds a pointer only when loading gave an error message; loaded settings make it null, which
    // the comparison below treats as "".
    const auto* message = std::get_if<std::string>(&settings);
    EXPECT_EQ(message ? *message : "", c.message);
  }
}

}  // namespace
}  // namespace trastes
