#pragma once
// What the programs' tests share: a scratch folder that is removed afterwards, and whole-file reads.
#include <string>

namespace desktop::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix = "suite-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` byte for byte into the folder and returns the file's path.
    std::string write(const std::string& name, const std::string& text) const;

  private:
    std::string path_;
};

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

} // namespace desktop::testing
