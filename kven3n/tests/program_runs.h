// Whole runs of the kven3n program, each in a working folder of its own that the test removes.
#pragma once

#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kven3n::test {

// The input with another number of histories (the fifth value of record 1).
inline std::string with_histories(const std::string& kven_in, int NH) {
    std::istringstream in(kven_in);
    std::string first, rest, line;
    std::getline(in, first);
    while (std::getline(in, line)) {
        rest += line + "\n";
    }
    std::istringstream words(first);
    std::vector<std::string> v;
    for (std::string w; words >> w;) {
        v.push_back(w);
    }
    v.at(4) = std::to_string(NH);
    std::string out;
    for (const std::string& w : v) {
        out += w + " ";
    }
    return out + "\n" + rest;
}

// The kven.in of a shipped example.
inline std::string example_input(const std::string& name) {
    return read_file(std::filesystem::path(source_dir()) / "examples" / name / "kven.in");
}

struct Result {
    int status;
    std::string out, err;
};

class ProgramRuns : public ::testing::Test {
  protected:
    // `prefix` names the scratch folders of one test program in the temporary folder.
    explicit ProgramRuns(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (prefix_ + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A working folder with the input and the shipped scoef.dat.
    std::filesystem::path folder(const std::string& name, const std::string& kven_in) {
        const std::filesystem::path dir = root_ / name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "kven.in", std::ios::binary) << kven_in;
        std::filesystem::copy_file(std::filesystem::path(source_dir()) / "data" / "scoef.dat",
                                   dir / "scoef.dat");
        return dir;
    }

    // Runs `command_prefix` kven3n `args` in `dir`.
    static Result run(const std::filesystem::path& dir, const std::string& args,
                      const std::string& command_prefix = "") {
        const std::string cmd = "cd '" + dir.string() + "' && " + command_prefix + "'" + KVEN3N_EXE + "' " +
                                args + " > stdout.txt 2> stderr.txt";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = read_file(dir / "stdout.txt");
        r.err = read_file(dir / "stderr.txt");
        return r;
    }

    std::filesystem::path root_;

  private:
    std::string prefix_;
};

} // namespace kven3n::test
