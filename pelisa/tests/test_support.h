/*
 * Helpers shared by the tests: fixture paths under the PELISA_TEST_DATA folder, whole-file reads
 * and writes in binary mode so CRLF line ends pass unchanged, and a temporary folder that lives as
 * long as its object.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace pelisa::test {

inline std::string dataPath(const std::string& name) {
    return std::string(PELISA_TEST_DATA) + "/" + name;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder that is removed with the object; fixtures copied into it on demand.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        // A random number in the name keeps the folders of separate objects apart;
        // create_directories also succeeds when the folder already exists.
        path_ = std::filesystem::temp_directory_path() / ("pelisa_test_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // Copying is deleted, so two objects never remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Copies a fixture under its own name and returns the new path; copy_file throws if that file
    // is already present.
    std::string copy(const std::string& fixture) const {
        std::filesystem::copy_file(dataPath(fixture), path_ / fixture);
        return (path_ / fixture).string();
    }
    // Only builds a path inside the folder; nothing is created on disk.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace pelisa::test
