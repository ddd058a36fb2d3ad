// Feeds files to a fuzz target's function, without libFuzzer: each argument is a file or a
// folder (its files in name order). Exits 1 when an argument cannot be read or holds no file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size);

namespace {

bool replay(std::filesystem::path const& p_file) {
  std::ifstream l_in(p_file, std::ios::binary);
  if (!l_in) return false;
  std::vector<std::uint8_t> const l_bytes{std::istreambuf_iterator<char>(l_in),
                                          std::istreambuf_iterator<char>()};
  std::cout << p_file.filename().string() << std::endl;
  LLVMFuzzerTestOneInput(l_bytes.data(), l_bytes.size());
  return true;
}

}  // namespace

int main(int p_argc, char** p_argv) {
  std::size_t l_count = 0;
  for (int l_i = 1; l_i < p_argc; ++l_i) {
    std::filesystem::path const l_arg = p_argv[l_i];
    std::vector<std::filesystem::path> l_files;
    if (std::filesystem::is_directory(l_arg)) {
      for (auto const& l_entry : std::filesystem::directory_iterator(l_arg))
        if (l_entry.is_regular_file()) l_files.push_back(l_entry.path());
      std::sort(l_files.begin(), l_files.end());
    } else {
      l_files.push_back(l_arg);
    }
    if (l_files.empty()) {
      std::cerr << l_arg.string() << ": no input\n";
      return 1;
    }
    for (auto const& l_file : l_files) {
      if (!replay(l_file)) {
        std::cerr << l_file.string() << ": cannot be read\n";
        return 1;
      }
      ++l_count;
    }
  }
  std::cout << l_count << " inputs\n";
  return 0;
}
