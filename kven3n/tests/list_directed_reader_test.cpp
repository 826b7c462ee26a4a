// The list-directed reader: separators, spanning records, extra values, the slash, null values,
// integers, single-precision conversion and the error messages. Small named fixtures under
// tests/data/reader/ cover line-end edge cases.
#include "errors.h"
#include "list_directed_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace kven3n {
namespace {

std::string fixture(const char* name) {
    return std::string(KVEN3N_SOURCE_DIR) + "/tests/data/reader/" + name;
}

TEST(ListDirectedReader, ReadsBlankAndCommaSeparatedValues) {
    ListDirectedReader in("t", "1 2.5,3\t4\n");
    float a = 0, b = 0, c = 0, d = 0;
    const Item items[] = {real_item(a, "a"), real_item(b, "b"), real_item(c, "c"), real_item(d, "d")};
    EXPECT_EQ(in.read_record(items, "r"), 4u);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.5f);
    EXPECT_EQ(c, 3.0f);
    EXPECT_EQ(d, 4.0f);
}

TEST(ListDirectedReader, RecordSpansLines) {
    ListDirectedReader in("t", "1 2\n\n3\n4 5 6\n");
    float a = 0, b = 0, c = 0;
    const Item items[] = {real_item(a, "a"), real_item(b, "b"), real_item(c, "c")};
    in.read_record(items, "r");
    EXPECT_EQ(c, 3.0f);
    float x = 0;
    const Item next[] = {real_item(x, "x")};
    in.read_record(next, "r2"); // the next record starts on a new line
    EXPECT_EQ(x, 4.0f);
}

TEST(ListDirectedReader, ExtraValuesOnTheLastLineAreIgnored) {
    ListDirectedReader in("t", "1 2 3 4 5 trailing text\n9\n");
    float a = 0, b = 0;
    const Item items[] = {real_item(a, "a"), real_item(b, "b")};
    in.read_record(items, "r");
    EXPECT_EQ(b, 2.0f);
    float x = 0;
    const Item next[] = {real_item(x, "x")};
    in.read_record(next, "r2");
    EXPECT_EQ(x, 9.0f);
}

TEST(ListDirectedReader, SlashEndsTheRecordAndKeepsTheRest) {
    ListDirectedReader in("t", "500 2.2 / 7\n14 0 1\n");
    float dx = 0, rho = 0, fstop = 1.0f;
    const Item items[] = {real_item(dx, "DX"), real_item(rho, "RHO"), real_item(fstop, "FSTOP")};
    EXPECT_EQ(in.read_record(items, "r"), 2u);
    EXPECT_EQ(dx, 500.0f);
    EXPECT_EQ(rho, 2.2f);
    EXPECT_EQ(fstop, 1.0f);
    float z = 0;
    const Item next[] = {real_item(z, "ZT")};
    in.read_record(next, "r2"); // the text after the slash is skipped
    EXPECT_EQ(z, 14.0f);
}

TEST(ListDirectedReader, SlashAtTheStartLeavesEverything) {
    ListDirectedReader in("t", "/\n");
    float a = 7.0f;
    const Item items[] = {real_item(a, "a")};
    EXPECT_EQ(in.read_record(items, "r"), 0u);
    EXPECT_EQ(a, 7.0f);
}

TEST(ListDirectedReader, NullValuesLeaveVariablesUnchanged) {
    ListDirectedReader in("t", "1,,3\n,5 ,, 7\n");
    float a = 0, b = 42, c = 0;
    const Item items[] = {real_item(a, "a"), real_item(b, "b"), real_item(c, "c")};
    in.read_record(items, "r");
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 42.0f);
    EXPECT_EQ(c, 3.0f);
    float d = 11, e = 0, f = 13, g = 0;
    const Item next[] = {real_item(d, "d"), real_item(e, "e"), real_item(f, "f"), real_item(g, "g")};
    in.read_record(next, "r2");
    EXPECT_EQ(d, 11.0f); // comma opening the record
    EXPECT_EQ(e, 5.0f);
    EXPECT_EQ(f, 13.0f); // blank comma comma blank: one null
    EXPECT_EQ(g, 7.0f);
}

TEST(ListDirectedReader, RealsConvertStraightToSinglePrecision) {
    // 1.0000000596046448 lies just above the midpoint between 1 and the next float; through a
    // double first it would round to 1 (a tie, to even).
    ListDirectedReader in("t", "1.0000000596046448 0.1 1.5d2 -2.5E-1 +3 .5 5.\n");
    float v[7] = {};
    const Item items[] = {real_item(v[0], "a"), real_item(v[1], "b"), real_item(v[2], "c"),
                          real_item(v[3], "d"), real_item(v[4], "e"), real_item(v[5], "f"),
                          real_item(v[6], "g")};
    in.read_record(items, "r");
    EXPECT_EQ(v[0], std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(v[1], 0.1f);
    EXPECT_EQ(v[2], 150.0f);
    EXPECT_EQ(v[3], -0.25f);
    EXPECT_EQ(v[4], 3.0f);
    EXPECT_EQ(v[5], 0.5f);
    EXPECT_EQ(v[6], 5.0f);
}

TEST(ListDirectedReader, IntegersWithoutDecimalPoint) {
    ListDirectedReader in("t", "20000 -7 +12\n");
    std::int32_t a = 0, b = 0, c = 0;
    const Item items[] = {int_item(a, "a"), int_item(b, "b"), int_item(c, "c")};
    in.read_record(items, "r");
    EXPECT_EQ(a, 20000);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(c, 12);
}

struct ErrorCase {
    const char* text;
    bool integer;
    const char* expected; // a part of the message
};

class ListDirectedReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ListDirectedReaderErrors, NameFileRecordLineAndText) {
    const ErrorCase& c = GetParam();
    ListDirectedReader in("kven.in", c.text);
    float a = 0, b = 0;
    std::int32_t n = 0;
    const Item items[] = {real_item(a, "E0KEV"), c.integer ? int_item(n, "NH") : real_item(b, "EFKEV")};
    try {
        in.read_record(items, "record 1 (run parameters)");
        FAIL() << "no error for " << c.text;
    } catch (const InputError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("kven.in"), std::string::npos) << msg;
        EXPECT_NE(msg.find("record 1"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListDirectedReaderErrors,
    ::testing::Values(
        ErrorCase{"5 20000.0\n", true, "\"20000.0\" is an integer written with a decimal point"},
        ErrorCase{"5 2e4\n", true, "integer written with a decimal point or exponent"},
        ErrorCase{"5 abc\n", true, "\"abc\" is not an integer"},
        ErrorCase{"5 1.2.3\n", false, "\"1.2.3\" is not a number"},
        ErrorCase{"five 1\n", false, "\"five\" is not a number"},
        ErrorCase{"5 inf\n", false, "\"inf\" is not a number"},
        ErrorCase{"5 1e99\n", false, "out of the range of single-precision"},
        ErrorCase{"5 99999999999\n", true, "out of the range of 32-bit integers"},
        ErrorCase{"5\n", false,
                  "record 1 (run parameters): the file ends (after line 1) before the record is complete (1 "
                  "of 2 values read; EFKEV is missing)"},
        ErrorCase{"", false, "the file ends (after line 0) before the record is complete (0 of 2"},
        ErrorCase{"1\n\n2x\n", false, "line 3"}));

TEST(ListDirectedReaderFiles, CrLfLineEnds) {
    ListDirectedReader in = ListDirectedReader::open(fixture("crlf_line_ends.txt"), "crlf_line_ends.txt");
    float a = 0, b = 0, c = 0;
    const Item items[] = {real_item(a, "a"), real_item(b, "b")};
    in.read_record(items, "r");
    const Item next[] = {real_item(c, "c")};
    in.read_record(next, "r2");
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(c, 3.0f);
}

TEST(ListDirectedReaderFiles, NoFinalNewline) {
    ListDirectedReader in = ListDirectedReader::open(fixture("no_final_newline.txt"), "no_final_newline.txt");
    float a = 0, b = 0;
    const Item items[] = {real_item(a, "a"), real_item(b, "b")};
    in.read_record(items, "r");
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(a, 5.0f);
}

TEST(ListDirectedReaderFiles, MissingFileNamesTheFile) {
    try {
        (void)ListDirectedReader::open(fixture("does_not_exist.txt"), "kven.in");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("kven.in: cannot open the file"), std::string::npos);
    }
}

} // namespace
} // namespace kven3n
