// The undo history the desktop programs keep of their core state.
#include "undo_history.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace desktop;

namespace {

// A state that is its own fingerprint; each snapshot counts as `size` bytes.
struct Counter {
    int value = 0;
    std::size_t size = 1;
};

UndoHistory<Counter> counterHistory(UndoLimits limits = {}) {
    UndoHistory<Counter> h([](const Counter& c) { return c.size; }, limits);
    h.start({0}, 0);
    return h;
}

bool settleTo(UndoHistory<Counter>& h, const std::string& name, int value, std::size_t size = 1) {
    return h.settle(name, static_cast<std::uint64_t>(value), [&] { return Counter{value, size}; });
}

std::string readOut(const UndoHistory<Counter>& h) {
    std::ostringstream out;
    printUndoSteps(out, h.undoNames(), h.redoNames());
    return out.str();
}

} // namespace

TEST(UndoHistory, StepsAreRecordedOnlyWhenTheDataChangedAndRestoreInBothDirections) {
    auto h = counterHistory();
    EXPECT_FALSE(settleTo(h, "Look", 0)); // a read-out changes nothing
    EXPECT_TRUE(settleTo(h, "SUM", 1));
    EXPECT_TRUE(settleTo(h, "Normalize", 2));
    EXPECT_EQ(undoCaption("Undo", h.undoName()), "Undo Normalize");
    EXPECT_EQ(readOut(h), "undo: Normalize, SUM\nredo: (none)\n");

    const struct {
        bool undo;
        int restored;
        const char* readOut;
    } walk[] = {{true, 1, "undo: SUM\nredo: Normalize\n"},
                {true, 0, "undo: (none)\nredo: SUM, Normalize\n"},
                {false, 1, "undo: SUM\nredo: Normalize\n"},
                {false, 2, "undo: Normalize, SUM\nredo: (none)\n"}};
    for (const auto& step : walk) {
        const Counter* state = step.undo ? h.undo() : h.redo();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->value, step.restored);
        EXPECT_EQ(readOut(h), step.readOut);
    }
    EXPECT_EQ(h.redo(), nullptr);

    // A new step after an undo drops what could be redone.
    ASSERT_NE(h.undo(), nullptr);
    EXPECT_TRUE(settleTo(h, "Subtract", 5));
    EXPECT_EQ(readOut(h), "undo: Subtract, SUM\nredo: (none)\n");
    EXPECT_EQ(undoCaption("Redo", h.redoName()), "Redo");
    // After an undo the fingerprint of the restored state is the one to compare with.
    ASSERT_NE(h.undo(), nullptr);
    EXPECT_FALSE(settleTo(h, "Look", 1));
}

TEST(UndoHistory, TheOldestStepsGoWhenTheStepLimitOrTheByteBudgetIsReached) {
    const struct {
        const char* name;
        UndoLimits limits;
        std::size_t snapshotBytes;
        const char* readOut;
    } cases[] = {
        {"step limit", {3, 1000}, 1, "undo: s5, s4, s3\nredo: (none)\n"},
        {"byte budget", {100, 25}, 10, "undo: s5, s4\nredo: (none)\n"},
        {"newest kept beyond the budget", {100, 5}, 10, "undo: s5\nredo: (none)\n"},
    };
    for (const auto& c : cases) {
        auto h = counterHistory(c.limits);
        for (int i = 1; i <= 5; ++i)
            settleTo(h, std::string("s").append(std::to_string(i)), i, c.snapshotBytes);
        EXPECT_EQ(readOut(h), c.readOut) << c.name;
        EXPECT_LE(h.bytes(), std::max(c.limits.bytes, c.snapshotBytes)) << c.name;
    }
}
