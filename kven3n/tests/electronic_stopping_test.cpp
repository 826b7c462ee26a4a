// The stopping models beside the classic one. ICRU 49 against published numbers of the report's
// tables (PSTAR and ASTAR, MeV cm2/g), Lindhard-Scharff against its formula written from the
// physical constants, a user's table (interpolation and the refused files), and the layer table
// each model fills.
#include "electronic_stopping.h"
#include "errors.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kven3n {
namespace {

// The stopping cross-section of the model on the set-up's grid at its top point, energy E keV,
// in eV/(1e15 atoms/cm2).
double model_at(StoppingModel model, int Z1, float M1, int Z2, float E) {
    auto s = std::make_unique<RunState>();
    s->stopping.model = model;
    Array1<float, 1, kGrid> se;
    model_stopping(*s, nullptr, Z1, M1, Z2, E, se);
    return se(kGrid) / 10.0;
}

struct PublishedCase {
    int Z1, Z2;
    double E_keV;     // projectile energy
    double star;      // PSTAR (Z1 = 1) or ASTAR (Z1 = 2), MeV cm2/g
    double W;         // atomic weight the tables use, g/mol
    double tolerance; // relative
};

class Icru49Published : public ::testing::TestWithParam<PublishedCase> {};

TEST_P(Icru49Published, AgreesWithTheReportsTables) {
    const PublishedCase& c = GetParam();
    const float M1 = static_cast<float>(c.Z1 == 1 ? kProtonMass : kHeliumMass);
    const double want = c.star * c.W / 6.02214076e23 * 1.0e21;
    const double got = model_at(StoppingModel::Icru49, c.Z1, M1, c.Z2, static_cast<float>(c.E_keV));
    EXPECT_NEAR(got / want, 1.0, c.tolerance) << "Z1 " << c.Z1 << " in Z2 " << c.Z2 << " at " << c.E_keV;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Icru49Published,
    ::testing::Values(
        // Protons: the element fits (A1 sqrt(T) below 10 keV, the harmonic join above).
        PublishedCase{1, 13, 1, 92.38, 26.981538, 0.01}, PublishedCase{1, 13, 100, 446.8, 26.981538, 0.02},
        PublishedCase{1, 47, 10, 94.02, 107.8682, 0.02}, PublishedCase{1, 79, 1, 14.76, 196.96655, 0.01},
        PublishedCase{1, 79, 10, 46.66, 196.96655, 0.01}, PublishedCase{1, 79, 100, 108.9, 196.96655, 0.02},
        // Protons in amorphous carbon: the tabulated values below 40 keV, the fit above.
        PublishedCase{1, 6, 1, 138.4, 12.0107, 1e-6}, PublishedCase{1, 6, 7, 345.4, 12.0107, 1e-6},
        PublishedCase{1, 6, 40, 628.3, 12.0107, 1e-3}, PublishedCase{1, 6, 100, 717.4, 12.0107, 0.01},
        // Helium ions: the element fits.
        PublishedCase{2, 13, 10, 235.1, 26.981538, 0.01}, PublishedCase{2, 13, 100, 894.5, 26.981538, 0.01},
        PublishedCase{2, 47, 10, 96.6, 107.8682, 0.01}, PublishedCase{2, 4, 1, 146.3, 9.012182, 0.01},
        // Helium in amorphous carbon and in gold: the tabulated values.
        PublishedCase{2, 6, 1, 190.6, 12.0107, 1e-6}, PublishedCase{2, 6, 100, 1259, 12.0107, 1e-6},
        PublishedCase{2, 79, 2, 17.2, 196.96655, 1e-6}, PublishedCase{2, 79, 100, 164.7, 196.96655, 1e-6}));

TEST(Icru49, BelowTheLowestEnergiesTheStoppingFollowsTheVelocity) {
    const Icru49Data& d = icru49_data();
    for (int Z2 : {6, 28, 79}) {
        EXPECT_NEAR(icru49_helium(d, Z2, 0.25) / icru49_helium(d, Z2, 1.0), 0.5, 1e-12) << Z2;
        EXPECT_NEAR(icru49_proton(d, Z2, 0.25) / icru49_proton(d, Z2, 1.0), 0.5, 1e-12) << Z2;
    }
    EXPECT_NEAR(icru49_proton(d, 28, 2.5) / icru49_proton(d, 28, 10.0), 0.5,
                2e-3); // A1 sqrt(T) meets the fit
    // The carbon table and the carbon fit meet at 40 keV.
    const double below = icru49_proton(d, 6, 40.0), above = icru49_proton(d, 6, 40.0001);
    EXPECT_NEAR(above / below, 1.0, 1e-3);
}

TEST(Icru49, ScalesWithTheVelocityOfTheProjectile) {
    // Deuterons of 2 keV have the velocity of 1 keV protons; 3He of 3 keV that of 4 keV 4He.
    EXPECT_NEAR(model_at(StoppingModel::Icru49, 1, 2.0f * float(kProtonMass), 28, 2.0f) /
                    model_at(StoppingModel::Icru49, 1, float(kProtonMass), 28, 1.0f),
                1.0, 1e-6);
    EXPECT_NEAR(model_at(StoppingModel::Icru49, 2, 0.75f * float(kHeliumMass), 28, 3.0f) /
                    model_at(StoppingModel::Icru49, 2, float(kHeliumMass), 28, 4.0f),
                1.0, 1e-6);
}

TEST(Icru49, DataFileRecordsAreChecked) {
    EXPECT_THROW(parse_icru49("p 1 1 2 3 4\n"), std::invalid_argument);
    EXPECT_THROW(parse_icru49("p 93 1 2 3 4 5\n"), std::invalid_argument);
    EXPECT_THROW(parse_icru49("tab p 6 12 2 100\ntab p 6 12 1 90\n"), std::invalid_argument);
    const Icru49Data& d = icru49_data();
    for (int Z = 1; Z <= 92; ++Z) {
        EXPECT_TRUE(d.has_proton[Z] && d.has_helium[Z]) << Z;
    }
}

TEST(LindhardScharff, IsTheFormulaOfThePaper) {
    // S = Z1^(1/6) 8 pi e^2 a0 Z1 Z2 / (Z1^(2/3) + Z2^(2/3))^(3/2) v/v0, with e^2 = 14.4 eV A,
    // a0 = 0.529177 A and v0 the velocity of 25 keV per amu: within 0.1 % of the 1.212 form.
    struct Case {
        int Z1;
        float M1;
        int Z2;
        float E;
    };
    for (const Case& c :
         {Case{1, 1.008f, 14, 1.0f}, Case{2, 4.0026f, 28, 2.0f}, Case{7, 14.007f, 14, 10.0f}}) {
        const double z1 = c.Z1, z2 = c.Z2;
        const double v = std::sqrt(c.E / c.M1 / 25.0);
        const double want = std::pow(z1, 1.0 / 6.0) * 8.0 * M_PI * 14.4 * 0.529177 * z1 * z2 /
                            std::pow(std::pow(z1, 2.0 / 3.0) + std::pow(z2, 2.0 / 3.0), 1.5) * v / 10.0;
        EXPECT_NEAR(model_at(StoppingModel::LindhardScharff, c.Z1, c.M1, c.Z2, c.E) / want, 1.0, 1e-3)
            << c.Z1;
    }
}

// ---------------------------------------------------------------- the user's table

TEST(StoppingTableFile, InterpolatesLogLogAndFollowsTheVelocityBelow) {
    const StoppingTable t = parse_stopping_table("# a lab's numbers\r\n"
                                                 "Z1 Z2 E[eV] S[eV/(1e15atoms/cm2)]\r\n"
                                                 "2 28 1000 4   # first point\r\n"
                                                 "2 28 4000 16\r\n"
                                                 "1 28 1000 3\r\n",
                                                 "lab.txt");
    const StoppingCurve* c = t.find(2, 28);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(t.find(2, 29), nullptr);
    ASSERT_EQ(c->E.size(), 2u);
    EXPECT_DOUBLE_EQ(c->E[1], 4.0); // keV
    // S = 4 E (eV*1e-15 cm2 -> 40 E eV*A2) is a power law: log-log reproduces it between points.
    EXPECT_NEAR(table_stopping(*c, 2.0), 80.0, 1e-9);
    EXPECT_NEAR(table_stopping(*c, 0.25), 40.0 * 0.5, 1e-9);
    const StoppingTable per_amu = parse_stopping_table("Z1 Z2 E[keV/u] S[eV*A2]\n2 28 1 7\n", "u.txt");
    EXPECT_TRUE(per_amu.per_amu);
    EXPECT_DOUBLE_EQ(per_amu.curves.at(0).S.at(0), 7.0);
}

struct BadTable {
    const char* text;
    const char* message;
};
class RefusedTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(RefusedTables, NameTheFileAndLine) {
    try {
        parse_stopping_table(GetParam().text, "lab.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTables,
    ::testing::Values(
        BadTable{"2 28 1 4\n", "lab.txt, line 1: the first line must name the columns"},
        BadTable{"Z1 Z2 E[keV] S[keV/um]\n", "lab.txt, line 1: unknown stopping column"},
        BadTable{"Z1 Z2 E[GeV] S[eV*A2]\n", "lab.txt, line 1: unknown energy column"},
        BadTable{"\n# x\nZ1 Z2 E[keV] S[eV*A2]\n2 28 1\n", "lab.txt, line 4: a point needs four"},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n2 93 1 4\n", "lab.txt, line 2: Z2 \"93\""},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n2.5 28 1 4\n", "lab.txt, line 2: Z1 \"2.5\""},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n2 28 1 -4\n", "lab.txt, line 2: the stopping \"-4\""},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n2 28 1 nan\n", "lab.txt, line 2: the stopping \"nan\""},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n2 28 0 4\n", "lab.txt, line 2: the energy \"0\""},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n2 28 2 4\n1 28 1 4\n2 28 2 5\n",
                 "lab.txt, line 4: the energies of Z1 = 2 in Z2 = 28 must increase"},
        BadTable{"Z1 Z2 E[keV] S[eV*A2]\n", "lab.txt, line 2: the file ends without any"},
        BadTable{"", "lab.txt: the file holds no header"}));

// ---------------------------------------------------------------- the layer tables

const char* kHeliumOnNickel = "2 0 2 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1.5\n28 0 1\n0 0 0\n0 0 0\n";

TEST(ModelLayerTables, TheModelFillsTheBraggSumWithFstop) {
    for (StoppingModel model : {StoppingModel::Icru49, StoppingModel::LindhardScharff}) {
        auto s = test::state_from_input(kHeliumOnNickel);
        s->stopping.model = model;
        build_tables(*s);
        const float M1 = s->main.M1;
        Array1<float, 1, kGrid> se;
        model_stopping(*s, nullptr, 2, M1, 28, 2.0f, se);
        for (int i = 1; i <= kGrid; i += 97) {
            EXPECT_NEAR(s->main.SE(1, i) / (1.5f * s->main.ARHO(1) * se(i)), 1.0f, 1e-6f) << i;
            EXPECT_NEAR(s->main.RS(1, i), s->main.QE(1, i) / (s->main.SE(1, i) * s->main.SE(1, i)),
                        1e-6f * s->main.RS(1, i));
        }
    }
}

TEST(ModelLayerTables, ATableServesItsPairsUpToTheInitialEnergyOnly) {
    auto s = test::state_from_input(kHeliumOnNickel);
    s->stopping.model = StoppingModel::Table;
    s->stopping.set_table("lab.txt");
    const StoppingTable fits =
        parse_stopping_table("Z1 Z2 E[keV] S[eV*A2]\n2 28 1 40\n2 28 2 56\n", "lab.txt");
    build_tables(*s, &fits);
    EXPECT_NEAR(s->main.SE(1, 1000) / (1.5f * s->main.ARHO(1) * 56.0f), 1.0f, 1e-6f);

    const StoppingTable short_one = parse_stopping_table("Z1 Z2 E[keV] S[eV*A2]\n2 28 1 40\n", "lab.txt");
    const StoppingTable other_pair =
        parse_stopping_table("Z1 Z2 E[keV] S[eV*A2]\n2 29 1 40\n2 29 5 90\n", "lab.txt");
    for (const auto& [table, message] :
         {std::pair{&short_one, "lab.txt, line 2: the stopping of Z1 = 2 in Z2 = 28 ends at 1 keV, below"},
          std::pair{&other_pair,
                    "lab.txt: no stopping of Z1 = 2 in Z2 = 28 (kven.in, layer 1, element 1)"}}) {
        auto t = test::state_from_input(kHeliumOnNickel);
        t->stopping.model = StoppingModel::Table;
        try {
            build_tables(*t, table);
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(ModelLayerTables, Icru49RefusesHeavyIonsAndEnergiesBeyondItsRange) {
    struct Case {
        const char* input;
        const char* message;
    };
    for (const Case& c :
         {Case{
              "2 0 7 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n",
              "--stopping icru49: ICRU Report 49 covers hydrogen and helium ions only; kven.in gives Z1 = 7"},
          Case{"3000 0 1 0 10 0 0 0 0.05\n0.5 2 0 90\n1000 0 1\n28 0 1\n0 0 0\n0 0 0\n",
               "--stopping icru49: the parametrisations hold up to 2000 keV per proton mass"}}) {
        auto s = test::state_from_input(c.input);
        s->stopping.model = StoppingModel::Icru49;
        try {
            build_tables(*s);
            ADD_FAILURE() << c.input;
        } catch (const ValidationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace kven3n
