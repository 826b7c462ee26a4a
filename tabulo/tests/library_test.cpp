// Calls the shared library the way an outside program does: through dlopen and
// through the inline C++ wrapper of the public header.
#include "tabulo.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <sstream>

namespace {

struct Lines {
    std::vector<std::string> lines;
    std::size_t next = 0;
    static int read(void* c, const char** text, size_t* length) {
        auto* self = static_cast<Lines*>(c);
        if (self->next == self->lines.size())
            return 0;
        const std::string& line = self->lines[self->next++];
        *text = line.data();
        *length = line.size();
        return 1;
    }
};

struct Received {
    std::vector<std::vector<int32_t>> rows;
    int calls = 0;
    static void receive(void* c, size_t rowCount, const size_t* lengths, const int32_t* values) {
        auto* self = static_cast<Received*>(c);
        ++self->calls;
        for (size_t r = 0; r < rowCount; ++r) {
            self->rows.emplace_back(values, values + lengths[r]);
            values += lengths[r];
        }
    }
};

using LoadCsvFunction = int (*)(const TabuloInput*, const TabuloTableSink*, TabuloError*);

class DlopenedLibrary : public testing::Test {
  protected:
    void SetUp() override {
        handle_ = dlopen(TABULO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        load_ = reinterpret_cast<LoadCsvFunction>(dlsym(handle_, "LoadCSV"));
        ASSERT_NE(load_, nullptr);
    }
    void TearDown() override {
        if (handle_)
            dlclose(handle_);
    }
    int run(Lines& lines, Received& received, TabuloError& error) {
        TabuloInput input{&lines, &Lines::read};
        TabuloTableSink sink{&received, &Received::receive};
        return load_(&input, &sink, &error);
    }
    void* handle_ = nullptr;
    LoadCsvFunction load_ = nullptr;
};

TEST_F(DlopenedLibrary, ReturnsExactlyTheRowsRead) {
    Lines lines{{"# spectrum", "10,20\r", "", " 7,-8,$1F,,"}};
    Received received;
    TabuloError error{};
    ASSERT_EQ(run(lines, received, error), TABULO_OK);
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.rows, (std::vector<std::vector<int32_t>>{{10, 20}, {}, {7, -8, 31}}));
}

TEST_F(DlopenedLibrary, ReportsConversionErrorWithoutDeliveringATable) {
    Lines lines{{"1,2", "5,,6,", "3"}};
    Received received;
    TabuloError error{};
    ASSERT_EQ(run(lines, received, error), TABULO_CONVERSION_ERROR);
    EXPECT_EQ(received.calls, 0);
    EXPECT_EQ(error.line, 2);
    EXPECT_STREQ(error.token, "");
    EXPECT_STREQ(error.message, "line 2: '' is not a valid integer value");
    EXPECT_EQ(lines.next, 2u);
}

TEST_F(DlopenedLibrary, ReportsReadErrors) {
    TabuloInput input{nullptr, [](void*, const char**, size_t*) { return -1; }};
    Received received;
    TabuloTableSink sink{&received, &Received::receive};
    TabuloError error{};
    EXPECT_EQ(load_(&input, &sink, &error), TABULO_INPUT_ERROR);
    EXPECT_EQ(load_(nullptr, &sink, &error), TABULO_INTERNAL_ERROR);
    EXPECT_EQ(received.calls, 0);
}

TEST(CppWrapper, ReplacesTableOrThrowsAndKeepsIt) {
    tabulo::api::TsDynpole table{{1}};
    std::istringstream good("1,2,3,\n4\n");
    tabulo::api::loadCsv(good, table);
    EXPECT_EQ(table, (tabulo::api::TsDynpole{{1, 2, 3}, {4}}));

    std::istringstream bad("9\nx\n");
    try {
        tabulo::api::loadCsv(bad, table);
        FAIL();
    } catch (const tabulo::api::LoadError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.token(), "x");
    }
    EXPECT_EQ(table, (tabulo::api::TsDynpole{{1, 2, 3}, {4}}));
}

} // namespace
