/*
 * Runs io::copy, createDirectories and canonicalPath on real files and folders, then checks what
 * is on disk or which error came out. Each test builds its own temporary folder, fills it, makes
 * the calls and reads the bytes back, so the tests share only the constant sample bytes. Failures
 * are told apart by type: copy_error for the source or destination file, filesystem_error for a
 * folder that cannot be made.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include "common/io/copy.h"
#include "tests/support/Assertion.h"
#include "tests/support/TempFolder.h"

namespace fs = boost::filesystem;

using twtest::fileBytes;
using twtest::writeBytes;

namespace {

// The length is given because a plain C string would end at the embedded zero. It counts 5 + 1 + 5
// + 2 + 1 characters plus the literal's terminating zero, 15 bytes. The line ending and the 0xFF
// byte would show a text-mode or character conversion.
std::string const g_shape("shape\0bytes\r\n\xFF", 15);

TEST(FileCopy, CreatesFoldersAndCopiesBytes) {
  twtest::TempFolder l_dir;
  writeBytes(l_dir.path() / "a.3dm", g_shape);
  fs::path const l_destination = l_dir.path() / "x" / "y" / "z" / "b.3dm";
  io::copy(l_dir.path() / "a.3dm", l_destination);
  EXPECT_EQ(fileBytes(l_destination), g_shape);

  // An existing destination is replaced; an empty source gives an empty file.
  writeBytes(l_dir.path() / "empty", "");
  io::copy(l_dir.path() / "empty", l_destination);
  EXPECT_EQ(fileBytes(l_destination), "");
}

TEST(FileCopy, SameFileUnderAnySpellingIsLeftIntact) {
  twtest::TempFolder l_dir;
  fs::create_directories(l_dir.path() / "sub");
  fs::path const l_file = l_dir.path() / "a.3dm";
  writeBytes(l_file, g_shape);
  fs::create_symlink(l_file, l_dir.path() / "link.3dm");
  struct Row {
    char const* name;
    fs::path destination;
  };
  Row const l_rows[] = {
      {"same text", l_file},
      {"dot-dot step", l_dir.path() / "sub" / ".." / "a.3dm"},
      {"dot step", l_dir.path() / "." / "a.3dm"},
      {"doubled separator", fs::path(l_dir.path().string() + "//a.3dm")},
      {"symbolic link", l_dir.path() / "link.3dm"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Source and destination are one file here, so opening the destination for writing would empty
    // the source before it is read.
    io::copy(l_file, l_row.destination);
    EXPECT_EQ(fileBytes(l_file), g_shape);
  }
}

TEST(FileCopy, Errors) {
  twtest::TempFolder l_dir;
  fs::path const l_missing = l_dir.path() / "mis&sing \"x\".3dm";
  try {
    io::copy(l_missing, l_dir.path() / "out.3dm");
    FAIL() << "copied a missing file";
  } catch (io::copy_error const& l_e) {
    EXPECT_EQ(l_e.a_kind, 0);
    EXPECT_EQ(l_e.a_path, l_missing);
    // The message doubles an ampersand and puts one before each quote: mis&sing "x" becomes
    // mis&&sing &"x&". The error's own path stays unescaped.
    std::wstring const l_quoted =
        L"\"" + (l_dir.path() / "mis&&sing &\"x&\".3dm").wstring() + L"\"";
    EXPECT_EQ(l_e.message(),
              L"Failed to copy file '" + l_quoted + L"'. The source file does not exist.");
  }
  EXPECT_FALSE(fs::exists(l_dir.path() / "out.3dm"));

  // A destination that is a folder cannot be created as a file.
  writeBytes(l_dir.path() / "a", "x");
  fs::create_directories(l_dir.path() / "folder");
  try {
    io::copy(l_dir.path() / "a", l_dir.path() / "folder");
    FAIL() << "copied onto a folder";
  } catch (io::copy_error const& l_e) {
    EXPECT_EQ(l_e.a_kind, 1);
    // A match at position 0 means the message starts with this text.
    EXPECT_EQ(l_e.message().rfind(L"Failed to create file '", 0), 0u);
    EXPECT_NE(l_e.message().find(L"'. The path name maybe too long."), std::wstring::npos);
  }
  EXPECT_EQ(fileBytes(l_dir.path() / "a"), "x");

  // A folder that cannot be made because a file is in the way is a file-system error.
  EXPECT_THROW(io::copy(l_dir.path() / "a", l_dir.path() / "a" / "b" / "c"), fs::filesystem_error);

  try {
    io::copy_error l_other(l_dir.path(), 2);
    FAIL() << "built a copy error of kind 2";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_e.expression(), L"0");
  }
}

TEST(FileCopy, CreateDirectories) {
  twtest::TempFolder l_dir;
  createDirectories(l_dir.path() / "p" / "q");
  EXPECT_TRUE(fs::is_directory(l_dir.path() / "p" / "q"));
  createDirectories(l_dir.path() / "p");  // existing: nothing happens
  EXPECT_TRUE(fs::is_directory(l_dir.path() / "p" / "q"));
}

TEST(CanonicalPath, ResolvesDotDotKeepsDot) {
  twtest::TempFolder l_dir;
  fs::path const l_base = l_dir.path();
  fs::create_directories(l_base / "a" / "b");
  fs::create_directories(l_base / "real" / "deep");
  fs::create_directory_symlink(l_base / "real" / "deep", l_base / "a" / "link");
  struct Row {
    char const* name;
    fs::path input;
    fs::path expected;
  };
  // The rows are only path text, so they can name the link "rel" before it exists. Its target
  // ../real/deep counts from the folder "a", giving real/deep, and the ".." after the link then
  // leads to "real", not back to "a".
  Row const l_rows[] = {
      {"dot-dot", l_base / "a" / "b" / ".." / "c", l_base / "a" / "c"},
      {"dot kept", l_base / "a" / "." / "b", l_base / "a" / "." / "b"},
      {"through a link", l_base / "a" / "link" / ".." / "x", l_base / "real" / "x"},
      {"link with a relative target", l_base / "a" / "rel" / ".." / "y", l_base / "real" / "y"},
  };
  fs::create_directory_symlink(fs::path("..") / "real" / "deep", l_base / "a" / "rel");
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(canonicalPath(l_row.input), l_row.expected);
  }
  EXPECT_TRUE(canonicalPath("relative").is_absolute());
}

}  // namespace
