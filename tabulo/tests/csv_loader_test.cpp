#include "csv_loader.h"

#include <gtest/gtest.h>

#include <sstream>

using tabulo::TsDynpole;

namespace {

struct GoodCase {
    const char* name;
    const char* text;
    TsDynpole rows;
};

const GoodCase GOOD_CASES[] = {
    {"only comments give an empty table", "# header\n#1,2,3,\n", {}},
    {"an empty line gives an empty row", "1,2\n\n3\n", {{1, 2}, {}, {3}}},
    {"the last value of a line is kept", "10,20\n", {{10, 20}}},
    {"one trailing comma adds nothing", "1,2,3,\n", {{1, 2, 3}}},
    {"two trailing commas add nothing", "1,2,3,,\n", {{1, 2, 3}}},
    {"four values each followed by a comma", "10,20,30,40,", {{10, 20, 30, 40}}},
    {"blanks, signs and dollar hexadecimal", " 7,-8,$1F,,\n", {{7, -8, 31}}},
    {"every hexadecimal prefix", "x10,X1f,0x10,-$A,+5\n", {{16, 31, 16, -10, 5}}},
    {"32-bit limits", "2147483647,-2147483648\n", {{2147483647, -2147483648}}},
    {"CR LF line ends", "1,2\r\n# c\r\n3,4\r\n", {{1, 2}, {3, 4}}},
    {"last line without line end", "5\n6", {{5}, {6}}},
};

class LoadsGoodInput : public testing::TestWithParam<GoodCase> {};

TEST_P(LoadsGoodInput, GivesTheRowsRead) {
    std::istringstream in(GetParam().text);
    TsDynpole table{{99}};
    tabulo::loadCsv(in, table);
    EXPECT_EQ(table, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadsGoodInput, testing::ValuesIn(GOOD_CASES),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct BadCase {
    const char* text;
    long line;
    const char* token;
};

const BadCase BAD_CASES[] = {
    {"5,,6,\n", 1, ""},
    {"1\n12 ,3\n", 2, "12 "},
    {"# c\n\n2147483648\n", 3, "2147483648"},
    {"-2147483649", 1, "-2147483649"},
    {"1.5,2", 1, "1.5"},
    {"$,1", 1, "$"},
    {"-,1", 1, "-"},
    {"abc", 1, "abc"},
    {"0xFG", 1, "0xFG"},
    {" # not a comment,1", 1, " # not a comment"},
};

class RejectsBadField : public testing::TestWithParam<BadCase> {};

TEST_P(RejectsBadField, NamesTokenAndLineAndKeepsTable) {
    std::istringstream in(std::string(GetParam().text) + "\nafter\n");
    TsDynpole table{{42}};
    try {
        tabulo::loadCsv(in, table);
        FAIL() << "no error";
    } catch (const tabulo::ConversionError& e) {
        EXPECT_EQ(e.line(), GetParam().line);
        EXPECT_EQ(e.token(), GetParam().token);
        EXPECT_NE(std::string(e.what()).find("'" + std::string(GetParam().token) + "'"), std::string::npos);
    }
    EXPECT_EQ(table, (TsDynpole{{42}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectsBadField, testing::ValuesIn(BAD_CASES));

TEST(CsvLoader, StopsRightAfterTheFailingLine) {
    std::istringstream in("1\n5,,6\nnext line\n");
    TsDynpole table;
    EXPECT_THROW(tabulo::loadCsv(in, table), tabulo::ConversionError);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "next line");
}

} // namespace
