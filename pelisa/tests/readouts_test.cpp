#include "readouts.h"

#include <gtest/gtest.h>

using namespace pelisa;

namespace {

TXPSdata section() {
    TXPSdata s;
    s.EnergyFirst = 1200;
    s.EnergyLast = 1180;
    s.EnergyStep = -0.1;
    s.Width = 4;
    s.Rows = 2;
    s.Raw = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    return s;
}

TEST(EnergyKeyFilter, RefusesWithTheWindowsMessages) {
    const struct {
        const char* text;
        int cursor;
        char key;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"12", 2, '3', nullptr},
        {"12", 2, '\b', nullptr},
        {"12", 2, '.', nullptr},
        {"", 0, '-', nullptr},
        {"12", 0, '-', nullptr},
        {"12", 2, 'a', "Invalid key: a"},
        {"1.2", 3, '.', "Invalid Key: twice ."},
        {"-12", 0, '-', "Invalid Key: twice -"},
        {"12", 2, '-', "Only allowed at beginning of number: -"},
        {"12", 1, ',', "Invalid key: ,"},
    };
    for (const auto& c : cases) {
        auto message = energyKeyMessage(c.text, c.cursor, c.key);
        if (c.message)
            EXPECT_EQ(message.value_or("<accepted>"), c.message) << c.text << " + " << c.key;
        else
            EXPECT_FALSE(message.has_value()) << c.text << " + " << c.key;
    }
}

TEST(ImageReadouts, EnergyAndIntensityUnderTheMouse) {
    TXPSdata s = section();
    EXPECT_EQ(imageEnergyText(s, 0, 400), "Binding energy = 1200 eV");
    EXPECT_EQ(imageEnergyText(s, 100, 400), "Binding energy = 1195 eV");
    EXPECT_EQ(imageIntensityText(s, 399, 299, 400, 300), "Intensity = 8"); // row trunc(299*2/300)=1, column 3
    EXPECT_EQ(imageIntensityText(s, 150, 10, 400, 300), "Intensity = 2");
    EXPECT_EQ(pickColumnAt(150, 400, 4), 2); // nint(1.5) = 2
    EXPECT_EQ(pickColumnAt(399, 400, 4), 3); // nint(3.99) = 4 is kept inside the row
    EXPECT_EQ(markRowAt(75, 300, 2), 0);     // nint(0.5) = 0
    EXPECT_EQ(markRowAt(225, 300, 2), 1);    // nint(1.5) = 2, kept inside
}

TEST(ImageReadouts, RowFileNamesOnlyFilesThatExist) {
    const std::vector<std::string> files{"data/a.csv"};
    EXPECT_EQ(rowFileText(files, 0), "#File = a.csv");
    EXPECT_EQ(rowFileText(files, 1), "");
}

TEST(ChartReadouts, EnergyAlongTheRowAndTruncatedIntensity) {
    TXPSdata s = section();
    auto r = chartReadout(s, 1.5, {1, 2.7, 3, 4});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->energy, "Binding energy = 1190 eV");
    EXPECT_EQ(r->intensity, "Intensity = 2");
    EXPECT_FALSE(chartReadout(s, 3, {1, 2, 3, 4}));
    EXPECT_FALSE(chartReadout(s, -0.1, {1, 2, 3, 4}));
}

} // namespace
