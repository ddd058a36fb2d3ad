#pragma once
// The input of a fuzz target as a file, for readers that take a path: one file per process,
// in a folder of its own under the temporary folder, rewritten for each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::filesystem::path const& inputFolder() {
  static std::filesystem::path const l_folder = [] {
    std::filesystem::path const l_path =
        std::filesystem::temp_directory_path() / ("tw-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(l_path);
    return l_path;
  }();
  return l_folder;
}

inline std::filesystem::path writeInput(std::string const& p_name, const std::uint8_t* p_data,
                                        std::size_t p_size) {
  std::filesystem::path const l_path = inputFolder() / p_name;
  std::ofstream l_out(l_path, std::ios::binary | std::ios::trunc);
  l_out.write(reinterpret_cast<char const*>(p_data), static_cast<std::streamsize>(p_size));
  return l_path;
}

}  // namespace fuzz
