// Registry keys over the registry stand-in, and the stand-in's calls as the Win32 callers use
// them.

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include <platform/win32.h>

#include "common/core/TW_error.h"
#include "regio/RegistryKey.h"
#include "tests/support/RegistryFile.h"

namespace fs = boost::filesystem;

namespace {

class RegistryKeyTest : public twtest::RegistryFile {
 protected:
  void SetUp() override {
    load(
        "[HKEY_CURRENT_USER\\Software\\Other]\n"
        "\"IconPath\"=sz:\"/icons/caf\xC3\xA9\"\n");
  }
};

TEST_F(RegistryKeyTest, PathsOfNoLevelOrFromTheRootAreAssertions) {
  try {
    // A leading slash gives the path a root, which makes no sense below a registry root key; an
    // empty path, tried next, has no level to open.
    regio::RegistryKey l_key(HKEY_CURRENT_USER, fs::path("/Software"));
    FAIL() << "no assertion";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_e.expression(), L"!p_keyPath.has_root_path()");
  }
  try {
    regio::RegistryKey l_key(HKEY_CURRENT_USER, fs::path());
    FAIL() << "no assertion";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_e.expression(), L"l_it != l_last");
  }
  // Both constructors threw, so no destructor ran for them; the count shows that they left no
  // handle open.
  EXPECT_EQ(pf::registry::openHandles(), 0);
}

TEST_F(RegistryKeyTest, KeysOneLevelAtATime) {
  regio::RegistryKey const l_software(HKEY_CURRENT_USER, L"Software");
  // The second key is opened relative to the first, one level further down.
  regio::RegistryKey const l_other(l_software, L"other");  // letter case does not matter
  EXPECT_EQ(l_other.readString(L"ICONPATH"), L"/icons/caf\u00e9");
  EXPECT_THROW(l_other.readString(L"Nope"), regio::RegistryError);
  try {
    regio::RegistryKey l_missing(l_software, L"Missing");
    FAIL() << "opened a missing key";
  } catch (regio::RegistryError const& l_e) {
    // The reason is the Win32 error code; 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(l_e.reason(), 2);
  }
  // The two keys still in scope hold one handle each, and the failed open added none.
  EXPECT_EQ(pf::registry::openHandles(), 2);
}

// The registry stand-in's calls, as the Win32 callers use them.
TEST(RegistryStandIn, QueriesSizesAndTypes) {
  // The store outlives a single test, so it is emptied first; otherwise the key might exist
  // already and the disposition would differ.
  pf::registry::clear();
  HKEY l_key = nullptr;
  DWORD l_disposition = 0;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\A\\B", 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &l_key, &l_disposition),
      ERROR_SUCCESS);
  EXPECT_EQ(l_disposition, REG_CREATED_NEW_KEY);
  std::wstring const l_text = L"value";
  // The size is in bytes and includes the terminating null: (5 + 1) * sizeof(wchar_t), the same 6
  // characters that the queries report below.
  ASSERT_EQ(RegSetValueExW(l_key, L"S", 0, REG_SZ, reinterpret_cast<BYTE const*>(l_text.c_str()),
                           DWORD((l_text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  DWORD const l_number = 7;
  ASSERT_EQ(RegSetValueExW(l_key, L"D", 0, REG_DWORD, reinterpret_cast<BYTE const*>(&l_number),
                           sizeof l_number),
            ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(l_key), ERROR_SUCCESS);
  // Closing the same handle again must be reported, not ignored. After that l_key is free to be
  // reused for the next open.
  EXPECT_EQ(RegCloseKey(l_key), ERROR_INVALID_HANDLE);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\A", 0, KEY_READ, &l_key), ERROR_SUCCESS);
  HKEY l_b = nullptr;
  ASSERT_EQ(RegOpenKeyExW(l_key, L"B", 0, KEY_READ, &l_b), ERROR_SUCCESS);
  DWORD l_type = 0, l_size = 0;
  // A null data pointer asks just for type and size, which is how callers learn how large a buffer
  // to allocate.
  EXPECT_EQ(RegQueryValueExW(l_b, L"S", nullptr, &l_type, nullptr, &l_size), ERROR_SUCCESS);
  EXPECT_EQ(l_type, REG_SZ);
  EXPECT_EQ(l_size, 6 * sizeof(wchar_t));
  // Two characters cannot hold the six that are stored. The call fails, but l_smallSize is raised
  // to the size needed, so a caller can retry.
  wchar_t l_small[2];
  DWORD l_smallSize = sizeof l_small;
  EXPECT_EQ(RegQueryValueExW(l_b, L"S", nullptr, nullptr, reinterpret_cast<LPBYTE>(l_small),
                             &l_smallSize),
            ERROR_MORE_DATA);
  EXPECT_EQ(l_smallSize, 6 * sizeof(wchar_t));
  DWORD l_dword = 0, l_dwordSize = sizeof l_dword;
  EXPECT_EQ(RegQueryValueExW(l_b, L"D", nullptr, &l_type, reinterpret_cast<LPBYTE>(&l_dword),
                             &l_dwordSize),
            ERROR_SUCCESS);
  EXPECT_EQ(l_type, REG_DWORD);
  EXPECT_EQ(l_dword, 7u);
  EXPECT_EQ(RegQueryValueExW(l_b, L"X", nullptr, &l_type, nullptr, &l_size), ERROR_FILE_NOT_FOUND);
  // The handle was opened with KEY_READ, so writing through it is denied.
  EXPECT_EQ(RegSetValueExW(l_b, L"S", 0, REG_SZ, nullptr, 0), ERROR_ACCESS_DENIED);
  HKEY l_none = nullptr;
  EXPECT_EQ(RegOpenKeyExW(l_key, L"C", 0, KEY_READ, &l_none), ERROR_FILE_NOT_FOUND);
  RegCloseKey(l_b);
  RegCloseKey(l_key);
  // Create, open A and open B gave three handles, all closed by now; the failed open of C gave
  // none.
  EXPECT_EQ(pf::registry::openHandles(), 0);
}

TEST(RegistryStandIn, FileRoundTripAndBadLines) {
  twtest::TempFolder l_dir;
  fs::path const l_file = l_dir.path() / "registry.txt";
  // This has to be exactly what save writes, since the comparison is byte for byte: parent keys on
  // lines of their own, quotes and backslashes escaped, text in UTF-8. The dword is the largest
  // 32-bit value, 4294967295, in decimal.
  std::string const l_text =
      "[HKEY_CURRENT_USER]\n"
      "[HKEY_CURRENT_USER\\Software]\n"
      "[HKEY_CURRENT_USER\\Software\\X]\n"
      "\"A\\\"q\"=sz:\"back\\\\slash \xE4\xB8\xAD\"\n"
      "\"N\"=dword:4294967295\n";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // load opens the file. Binary mode keeps the line ends unchanged.
  std::ofstream(l_file.string(), std::ios::binary) << l_text;
  pf::registry::load(l_file.string());
  pf::registry::save((l_dir.path() / "again.txt").string());
  std::ifstream l_in((l_dir.path() / "again.txt").string(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(l_in), {}), l_text);

  struct Row {
    char const* name;
    std::string line;
  };
  Row const l_rows[] = {
      {"value before key", "\"A\"=sz:\"x\"\n"},
      {"unknown root", "[HKEY_NOWHERE\\X]\n"},
      {"bad type", "[HKEY_CURRENT_USER\\X]\n\"A\"=qword:1\n"},
      {"negative dword", "[HKEY_CURRENT_USER\\X]\n\"A\"=dword:-1\n"},
      {"unterminated text", "[HKEY_CURRENT_USER\\X]\n\"A\"=sz:\"x\n"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::ofstream(l_file.string(), std::ios::binary) << l_row.line;
    try {
      pf::registry::load(l_file.string());
      ADD_FAILURE() << "loaded";
    } catch (std::runtime_error const& l_e) {
      // The message has to name the file, followed by a colon.
      EXPECT_NE(std::string(l_e.what()).find("registry.txt:"), std::string::npos) << l_e.what();
    }
  }
  // The store kept the last good file.
  HKEY l_key = nullptr;
  // X comes from the good file, so finding it after five failed loads shows that none of them
  // touched the store.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\x", 0, KEY_READ, &l_key), ERROR_SUCCESS);
  RegCloseKey(l_key);
  // Leaves nothing behind for tests that run later in the same process.
  pf::registry::clear();
}

}  // namespace
