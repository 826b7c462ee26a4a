// End-to-end runs of the kven3n program in scratch folders: a normal run with its console
// messages and progress lines, the premature end, and a table of malformed inputs, each with
// its message on standard error and a non-zero exit status.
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

namespace kven3n {
namespace {

namespace fs = std::filesystem;

using test::read_file;

struct Result {
    int status;
    std::string out, err;
};

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("kven3n_prog_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    void copy_scoef() {
        fs::copy_file(fs::path(test::source_dir()) / "data" / "scoef.dat", dir_ / "scoef.dat");
    }
    Result run() {
        const std::string cmd =
            "cd '" + dir_.string() + "' && '" + KVEN3N_EXE + "' > stdout.txt 2> stderr.txt";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = read_file(dir_ / "stdout.txt");
        r.err = read_file(dir_ / "stderr.txt");
        return r;
    }
    fs::path dir_;
};

const char* kGood = "2 0 2 0 2500 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n";

TEST_F(Program, NormalRunConsoleMessagesInOrder) {
    copy_scoef();
    write("kven.in", kGood);
    const Result r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::vector<std::string> in_order = {
        " month/day/year: ",
        "\n\n Program KVEN3N\n potential: UNIVERSAL POTENTIAL\n stopping power: ZBL\n",
        " multiple scattering: included for each collision\n \n",
        "  Z1     M1     E0(keV) ALFA(deg) #IONS   Ef(eV)  CW(A)      random# theta2\n",
        "  2.   4.003       2.00   0.        2500     20.      2.      123719  0.050\n",
        "\n *** getting ZBL stopping powers ***\n",
        "\n *** calculating table for multiple scattering ***\n",
        "\n *** calculating table for electronic straggling ***\n",
        "\n Data for first layer material:  estim. Rp =",
        "\n Setup finished; now starting Monte-Carlo loops\n",
        " Ion #           0,back=        0,<coll>=   0.00,",
        " Ion #        1000,back=",
        " Ion #        2000,back=",
        "\n Writing output file, K-VEN.OUT, takes a minute!\n\n",
        "\n -------------------------------------------------------------------------------\n VANK "
        "RESULTS:\n",
        "       2500 = projectile histories calculated\n",
        " = backscattered particles with average energy =",
        " = transmitted   particles with average energy =",
        " month/day/year: "};
    std::size_t pos = 0;
    for (const std::string& piece : in_order) {
        const std::size_t at = r.out.find(piece, pos);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: [" << piece << "]\n" << r.out;
        pos = at + piece.size();
    }
    EXPECT_EQ(r.out.find(" Ion #        3000"), std::string::npos);
    EXPECT_EQ(r.out.find("implanted"), std::string::npos); // the file only

    const std::string out = read_file(dir_ / "kven.out");
    EXPECT_EQ(out.rfind(" month/day/year: ", 0), 0u);
    EXPECT_NE(out.find("\n     Target Layer 1\n"), std::string::npos);
    EXPECT_NE(out.find("\n Backscattered  Particles:   angular range:    0.00 -   90.00 deg\n"
                       " Energy [keV]  # of particles\n --------------------------------\n"),
              std::string::npos);
    // The file ends with the 100th spectrum row and the closing date stamp.
    const std::size_t stamp = out.rfind(" month/day/year: ");
    ASSERT_NE(stamp, std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
    const std::size_t row100 = out.rfind("\n", stamp - 2);
    EXPECT_EQ(out.substr(row100 + 1, 11), "      1.985");
}

TEST_F(Program, AllParticlesBackscatteredOrTransmitted) {
    copy_scoef();
    write("kven.in", "2 0 2 0 200 0 0 0 0.05\n0.5 2 0 90\n1 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    const Result r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("***********************************************\n"
                         "   all particles transmitted or backscattered\n"
                         "***********************************************\n"),
              std::string::npos)
        << r.out;
    const std::string out = read_file(dir_ / "kven.out");
    EXPECT_EQ(out.find("implanted"), std::string::npos);
    EXPECT_EQ(out.find("1-D Particle Distribution"), std::string::npos);
}

TEST_F(Program, ExactlyTenLayersAndTenthLayerAsterisk) {
    copy_scoef();
    std::string in = "2 0 2 0 20 0 0 0 0.05\n0 0 0 90\n"; // empty window: no spectrum
    for (int L = 1; L <= 10; ++L) {
        in += "20 0 1\n28 0 1\n0 0 0\n";
    }
    write("kven.in", in);
    const Result r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = read_file(dir_ / "kven.out");
    EXPECT_NE(out.find("\n     Target Layer 9\n"), std::string::npos);
    EXPECT_NE(out.find("\n     Target Layer *\n"), std::string::npos);
    EXPECT_EQ(out.find("angular range"), std::string::npos); // empty window: no spectrum
}

TEST_F(Program, PrematureEndWhenRandomNumbersRepeat) {
    copy_scoef();
    // Seed -2**31: every state stays -2**31 and every number is 0; the first step of history 1
    // draws RINI1 then RINI2 again and the watch fires.
    write("kven.in", "2 0 2 0 100 0 0 -2147483648 0.05\n0.5 2 0 90\n100 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    const Result r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string msg = "\n VANK execution terminated prematurely. Random numbers started to repeat.\n"
                            " No new information is gained by repeating previous histories.\n\n";
    EXPECT_NE(r.out.find(msg), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("          0 = projectile histories calculated"), std::string::npos);
    const std::string out = read_file(dir_ / "kven.out");
    // In the file the message follows the opening date stamp.
    const std::size_t first_stamp_end = out.find("\n\n");
    EXPECT_EQ(out.find(msg), first_stamp_end + 2);
    EXPECT_NE(out.find("           0     20.      2. -2147483648  0.050\n"), std::string::npos) << out;
}

struct BadInput {
    const char* name;
    const char* kven_in;  // nullptr: no file
    const char* scoef;    // nullptr: the shipped file; "" : no file
    const char* expected; // a part of the message on standard error
};

class MalformedInput : public Program, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MalformedInput, ClearMessageAndNonZeroExit) {
    const BadInput& c = GetParam();
    if (c.scoef == nullptr) {
        copy_scoef();
    } else if (c.scoef[0] != '\0') {
        write("scoef.dat", c.scoef);
    }
    if (c.kven_in != nullptr) {
        write("kven.in", c.kven_in);
    }
    const Result r = run();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("kven3n: error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Ion #"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInput,
    ::testing::Values(
        BadInput{"missing_kven_in", nullptr, nullptr, "kven.in: cannot open the file"},
        BadInput{"missing_scoef", kGood, "", "scoef.dat: cannot open the file"},
        BadInput{"short_scoef", kGood, "1 1 1.007825 1.00794 0.0708 4.2300 1.0309 1\n",
                 "scoef.dat, record 2 (row 2): the file ends (after line 1) before the record is complete (0 "
                 "of 8 values read; column 1 is missing)"},
        BadInput{"scoef_not_a_number", kGood, "1 1 1.0x 1 1 1 1 1\n",
                 "scoef.dat, record 1 (row 1), line 1, value 3 (column 3): \"1.0x\" is not a number"},
        BadInput{"record_ends_early", "2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0\n", nullptr,
                 "kven.in, record 4 (layer 1, element 1: ZT MT T): the file ends (after line 4) before "
                 "the record is complete (2 of 3 values read; T is missing)"},
        BadInput{"not_a_number", "2 0 2 0 100 0 0 0 O.05\n", nullptr,
                 "kven.in, record 1 (run parameters E0KEV EFKEV Z1 M1 NH DATR CW IR THETA2), line 1, "
                 "value 9 (THETA2): \"O.05\" is not a number"},
        BadInput{"integer_with_point", "2 0 2 0 100.0 0 0 0 0.05\n", nullptr,
                 "value 5 (NH): \"100.0\" is an integer written with a decimal point"},
        BadInput{"empty_kven_in", "", nullptr, "kven.in, record 1"},
        BadInput{"projectile_out_of_range",
                 "2 0 95 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n", nullptr,
                 "Z1 = 95 lies outside 1..92"},
        BadInput{"target_out_of_range", "2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n0.5 0 1\n0 0 0\n0 0 0\n",
                 nullptr, "ZT = 0.5 lies outside 1..92"},
        BadInput{"theta2_one", "2 0 2 0 100 0 0 0 1\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n", nullptr,
                 "THETA2 = 1 must lie between 0 and 1"},
        BadInput{"final_energy_too_low",
                 "2 0.0001 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n", nullptr,
                 "the final energy EF = 0.1 eV lies below E0/2000 = 1 eV"},
        BadInput{"layer_without_elements", "2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n0 0 0\n0 0 0\n",
                 nullptr, "layer 1 has no elements"},
        BadInput{"fractions_zero", "2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 0\n0 0 0\n0 0 0\n",
                 nullptr, "layer 1: all element fractions are 0"},
        BadInput{"mixed_layer_without_density",
                 "2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n14 0 1\n8 0 2\n0 0 0\n0 0 0\n", nullptr,
                 "layer 1: the density RHO is 0"},
        // Sub-steps of 1e15 A next to flights of 300 A: every flight would come out as 0 and
        // every particle would stop at the surface.
        BadInput{"flights_lost_next_to_the_sub_step",
                 "1000 0 1 0 20 0 0 0 0.05\n0 1 0 90\n1e9 0 1e-12\n14 0 1\n0 0 0\n0 0 0\n", nullptr,
                 "kven.in: layer 1: at 10000 eV the mean free path between collisions (302.454 A) is lost"},
        // Nine layers of 0.01 A before a thick one: each crossing set the particle 0.1 A on,
        // beyond the next layer, and the backward crossings raised the energy above E0.
        BadInput{"layers_thinner_than_the_face_step",
                 "10 0 1 0 200 0 0 0 0.05\n0 1 0 90\n0.01 0 1\n79 0 1\n0 0 0\n0.01 0 1\n79 0 1\n0 0 0\n"
                 "0.01 0 1\n79 0 1\n0 0 0\n0.01 0 1\n79 0 1\n0 0 0\n0.01 0 1\n79 0 1\n0 0 0\n"
                 "0.01 0 1\n79 0 1\n0 0 0\n0.01 0 1\n79 0 1\n0 0 0\n0.01 0 1\n79 0 1\n0 0 0\n"
                 "0.01 0 1\n79 0 1\n0 0 0\n10 0 1\n79 0 1\n0 0 0\n",
                 nullptr, "kven.in: layer 2: the thickness DX = 0.01 A is below 0.1 A"},
        BadInput{"projectile_without_table_mass",
                 "2 0 2 0 100 0 0 0 0.05\n0.5 2 0 90\n30 0 1\n28 0 1\n0 0 0\n0 0 0\n",
                 "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n", "scoef.dat, record 3"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(Program, ZeroProjectileMassWithoutTableEntry) {
    // A table whose helium row has no mass: M1 = 0 cannot be defaulted.
    std::string scoef = read_file(fs::path(test::source_dir()) / "data" / "scoef.dat");
    const std::size_t row2 = scoef.find("\n2 4 4.002603");
    ASSERT_NE(row2, std::string::npos);
    scoef.replace(row2 + 1, std::string("2 4 4.002603").size(), "2 4 0");
    write("scoef.dat", scoef);
    write("kven.in", kGood);
    const Result r = run();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("the projectile mass M1 = 0 amu is not positive"), std::string::npos) << r.err;
}

} // namespace
} // namespace kven3n
