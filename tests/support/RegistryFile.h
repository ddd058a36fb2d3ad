#pragma once
// A test whose registry stand-in is filled from a registry file written for it, and emptied
// afterwards.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <platform/win32/registry.h>

#include "tests/support/TempFolder.h"

namespace twtest {

class RegistryFile : public ::testing::Test {
 protected:
  void TearDown() override { pf::registry::clear(); }

  // Replaces the registry by the keys of p_text, in the registry file's form.
  void load(std::string const& p_text) {
    boost::filesystem::path const l_file = a_dir.path() / "registry.txt";
    std::ofstream(l_file.string(), std::ios::binary) << p_text;
    pf::registry::load(l_file.string());
  }

  TempFolder a_dir;
};

}  // namespace twtest
