#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <boost/filesystem.hpp>

namespace twtest {

class TempFolder {
 public:
  TempFolder()
      : a_path(boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("tw-test-%%%%-%%%%-%%%%")) {
    boost::filesystem::create_directories(a_path);
  }
  ~TempFolder() {
    boost::system::error_code l_ignored;
    boost::filesystem::remove_all(a_path, l_ignored);
  }
  TempFolder(TempFolder const&) = delete;
  TempFolder& operator=(TempFolder const&) = delete;

  boost::filesystem::path const& path() const { return a_path; }

 private:
  boost::filesystem::path a_path;
};

}  // namespace twtest
