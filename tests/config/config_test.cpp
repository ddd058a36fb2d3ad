/*
 * Checks where a configuration value comes from when the registry, an environment variable, both
 * or neither hold it, and which failures end the lookup. The fixture loads a small registry text
 * and clears the variable before each of its tests, which then set the variable as they need and
 * ask a parameter for its value. When both hold a usable value the environment wins, yet a
 * registry value of the wrong type still raises an error. The last test covers the plain
 * environment lookup without any registry.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include <platform/win32.h>

#include "common/core/TW_error.h"
#include "config/Env.h"
#include "config/Parameter.h"
#include "regio/RegistryKey.h"
#include "tests/support/RegistryFile.h"

namespace fs = boost::filesystem;

namespace {

// A registry file and a clean environment for each test.
class ConfigTest : public twtest::RegistryFile {
 protected:
  void SetUp() override {
    // The environment belongs to the whole process, so a variable inherited from the shell would
    // take the place of the loaded path.
    unsetenv("TubewrightConfig");
    load(
        "[HKEY_CURRENT_USER\\Software\\twhost\\PlugIns\\{ID}]\n"
        "\"ConfigFile\"=sz:\"/etc/tw/config \\\"\xC3\xA9\\\".cfg\"\n"
        "\"Count\"=dword:12\n"
        "; a comment\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\n"
        "\"IconPath\"=sz:\"/icons/caf\xC3\xA9\"\n");
  }
  void TearDown() override {
    unsetenv("TubewrightConfig");
    RegistryFile::TearDown();
  }
  static config::Parameter parameter(std::wstring const& p_value = L"ConfigFile") {
    return config::Parameter(fs::path(L"Software\\twhost\\PlugIns\\{ID}"), p_value,
                             "TubewrightConfig");
  }
};

TEST_F(ConfigTest, RegistryAloneEnvironmentAloneAndBoth) {
  EXPECT_EQ(parameter().value(), "/etc/tw/config \"\xC3\xA9\".cfg");
  setenv("TubewrightConfig", "/home/me/tw.cfg", 1);
  EXPECT_EQ(parameter().value(), "/home/me/tw.cfg");
  setenv("TubewrightConfig", "", 1);  // defined, empty
  EXPECT_EQ(parameter().value(), "");
  // No registry value has this name, but the variable is defined, so its empty text is the answer
  // and no exception is thrown.
  EXPECT_EQ(parameter(L"Missing").value(), "");

  config::Parameter const l_other(fs::path("Software/Other"), L"IconPath", "TubewrightIconPath");
  EXPECT_EQ(l_other.value(), "/icons/caf\xC3\xA9");
  EXPECT_EQ(pf::registry::openHandles(), 0);
}

TEST_F(ConfigTest, MissingEverywhere) {
  config::Parameter const l_parameter(fs::path("Software/twhost/Nothing/Here"), L"ConfigFile",
                                      "TubewrightConfig");
  try {
    l_parameter.value();
    FAIL() << "no error";
  } catch (config::Parameter::MissingParameter const& l_e) {
    EXPECT_STREQ(l_e.what(),
                 "The register key named 'Software/twhost/Nothing/Here/ConfigFile' doesn't exist "
                 "and the environment variable 'TubewrightConfig' is not defined.");
  }
  // The second of three levels is missing: the environment is used.
  setenv("TubewrightConfig", "from env", 1);
  EXPECT_EQ(l_parameter.value(), "from env");
  EXPECT_EQ(pf::registry::openHandles(), 0);
}

TEST_F(ConfigTest, ValueOfAnotherTypeBlocksTheEnvironment) {
  setenv("TubewrightConfig", "from env", 1);
  try {
    parameter(L"Count").value();
    FAIL() << "no error";
  } catch (regio::BadTypeError const& l_e) {
    EXPECT_EQ(l_e.reason(), 1);
    EXPECT_EQ(l_e.type(), REG_DWORD);
  }
}

TEST_F(ConfigTest, OtherRegistryFailuresAreAssertions) {
  // A key that exists but cannot be opened does not count as missing: the variable is not used as
  // a fallback, and an assertion is raised.
  pf::registry::denyAccess(L"HKEY_CURRENT_USER\\Software\\twhost\\PlugIns\\{ID}");
  setenv("TubewrightConfig", "from env", 1);
  try {
    parameter().value();
    FAIL() << "no assertion";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_e.expression(), L"0");
  }
  // Keys opened on the way must be closed even when an exception ends the lookup.
  EXPECT_EQ(pf::registry::openHandles(), 0);
}

TEST(ConfigEnv, GetAndMissing) {
  setenv("TW_CORELIBS_VAR", "x y", 1);
  EXPECT_EQ(config::Env::get("TW_CORELIBS_VAR"), "x y");
  unsetenv("TW_CORELIBS_VAR");
  try {
    config::Env::get("TW_CORELIBS_VAR");
    FAIL() << "no error";
  } catch (config::Env::MissingVar const& l_e) {
    EXPECT_STREQ(l_e.what(), "Missing environment variable TW_CORELIBS_VAR");
    EXPECT_EQ(l_e.name(), "TW_CORELIBS_VAR");
  }
}

}  // namespace
