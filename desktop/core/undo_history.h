#pragma once
// Undo and Redo for the desktop programs: a history of snapshots of a program's core state,
// each with the name of the step that left it behind ("Normalize", "Straight").
//
// A program calls `settle` after every command with a fingerprint of its data. When the data
// changed since the last call, the state before becomes an undo step under the command's name
// and the redo steps go. `undo` and `redo` hand back the state to restore. Snapshots are whole
// copies of what the program keeps (spectra and tables): simple, and they restore exactly.
//
// Memory stays bounded: at most `UndoLimits::steps` undo and redo steps together, and their
// snapshots at most `UndoLimits::bytes` together; the oldest undo steps go first. The newest
// step is always kept, so one Undo works even after a step larger than the budget.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

struct UndoLimits {
    std::size_t steps = 100;
    std::size_t bytes = std::size_t{256} << 20;
};

// A 64-bit fingerprint of whole numbers, numbers and texts: the mark by which a program tells
// whether its data changed. Each word goes in whole (FNV-1a's multiply over 64-bit words, with
// the high half folded back down); every step is one-to-one, so a change of any single word
// always changes the fingerprint. A store of a thousand spectra of 1024 channels takes about two
// milliseconds (tofana_bench, BM_UndoSettle1000Spectra).
struct Fingerprint {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::uint64_t word) {
        value = (value ^ word) * 1099511628211ull;
        value ^= value >> 32;
    }
    void add(std::int64_t v) { add(static_cast<std::uint64_t>(v)); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(bool v) { add(std::uint64_t{v}); }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (unsigned char c : s) {
            value ^= c;
            value *= 1099511628211ull;
        }
    }
    template <class T> void add(const std::vector<T>& values) {
        add(static_cast<std::uint64_t>(values.size()));
        for (const T& v : values)
            add(v);
    }
};

// Bytes held by a vector's elements, for the snapshots' memory budget.
template <class T> std::size_t vectorBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

// "Undo Normalize", or "Undo" alone when there is no step; the same for "Redo".
std::string undoCaption(const std::string& verb, const std::string& step);
// The read-out of a history: the next undo steps, newest first, then the redo steps:
//   undo: Normalize, SUM
//   redo: Subtract
// with "(none)" for an empty list.
void printUndoSteps(std::ostream& out, const std::vector<std::string>& undoSteps,
                    const std::vector<std::string>& redoSteps);
// The refusals of `undo` and `redo` when there is nothing to take back or do again.
inline constexpr char NOTHING_TO_UNDO[] = "there is nothing to undo";
inline constexpr char NOTHING_TO_REDO[] = "there is nothing to redo";

template <class State> class UndoHistory {
  public:
    using Measure = std::function<std::size_t(const State&)>;

    explicit UndoHistory(Measure measure = {}, UndoLimits limits = {})
        : measure_(std::move(measure)), limits_(limits) {}

    // Begins again from `state` with no steps (a new window, the loading at start).
    void start(State state, std::uint64_t fingerprint) {
        undo_.clear();
        redo_.clear();
        current_ = Step{{}, std::move(state), fingerprint, 0};
        current_.bytes = measure(current_.state);
        started_ = true;
    }
    bool started() const { return started_; }

    // After a command: when `fingerprint` differs from the state last settled, that state
    // becomes the undo step `name`, `take()` the current one, and the redo steps go. True when
    // a step was recorded.
    bool settle(const std::string& name, std::uint64_t fingerprint, const std::function<State()>& take) {
        if (!started_) {
            start(take(), fingerprint);
            return false;
        }
        if (fingerprint == current_.fingerprint)
            return false;
        current_.name = name;
        undo_.push_back(std::move(current_));
        redo_.clear();
        current_ = Step{{}, take(), fingerprint, 0};
        current_.bytes = measure(current_.state);
        trim();
        return true;
    }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The name of the step Undo (Redo) would take back (do again); empty when there is none.
    std::string undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
    std::string redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }
    // Newest first.
    std::vector<std::string> undoNames() const { return names(undo_); }
    std::vector<std::string> redoNames() const { return names(redo_); }

    // Takes the newest step back: the state to restore, or nullptr when there is none.
    const State* undo() { return move(undo_, redo_); }
    // Does the step taken back last again.
    const State* redo() { return move(redo_, undo_); }

    // Bytes held by the snapshots of the undo and redo steps.
    std::size_t bytes() const {
        std::size_t total = 0;
        for (const auto* list : {&undo_, &redo_})
            for (const Step& s : *list)
                total += s.bytes;
        return total;
    }
    const UndoLimits& limits() const { return limits_; }

  private:
    struct Step {
        std::string name; // the step that led away from this state
        State state;
        std::uint64_t fingerprint = 0;
        std::size_t bytes = 0;
    };

    std::size_t measure(const State& s) const { return measure_ ? measure_(s) : sizeof(State); }

    static std::vector<std::string> names(const std::deque<Step>& list) {
        std::vector<std::string> out;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            out.push_back(it->name);
        return out;
    }

    // The step on top of `from` becomes current; the current state goes onto `to` under the
    // same step name, so that the other direction names the same step.
    const State* move(std::deque<Step>& from, std::deque<Step>& to) {
        if (from.empty())
            return nullptr;
        Step back = std::move(from.back());
        from.pop_back();
        current_.name = back.name;
        to.push_back(std::move(current_));
        current_ = std::move(back);
        return &current_.state;
    }

    // Drops the oldest steps until the limits hold; the newest step stays. A new step has just
    // dropped the redo steps, and Undo and Redo only move steps between the two lists, so the
    // bounds hold for both lists together.
    void trim() {
        while (undo_.size() > 1 && (undo_.size() > limits_.steps || bytes() > limits_.bytes))
            undo_.pop_front();
    }

    Measure measure_;
    UndoLimits limits_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    Step current_;
    bool started_ = false;
};

// The history of one program's state, reached through the arguments `State...` (the session; or
// the workbench and one of its windows). `Steps` says what a snapshot is and how it is handled:
//   using Snapshot = ...;
//   static Snapshot take(const State&...);                   // the copy a step keeps
//   static void restore(State&..., const Snapshot&);         // puts a kept copy back
//   static std::uint64_t fingerprint(const State&...);       // changes when the data changes
//   static std::size_t bytes(const Snapshot&);               // for the memory budget
template <class Steps, class... State> class StateUndo {
  public:
    using Snapshot = typename Steps::Snapshot;

    explicit StateUndo(UndoLimits limits = {}) : history_(&Steps::bytes, limits) {}
    // Begins again from the state as it is, with no steps.
    void start(const State&... state) { history_.start(Steps::take(state...), Steps::fingerprint(state...)); }
    // After a command: records the step `step` when the data changed.
    bool settle(const State&... state, const std::string& step) {
        return history_.settle(step, Steps::fingerprint(state...), [&] { return Steps::take(state...); });
    }
    // Restores the state before (after) the step; false when there is none.
    bool undo(State&... state) { return restore(history_.undo(), state...); }
    bool redo(State&... state) { return restore(history_.redo(), state...); }
    const UndoHistory<Snapshot>& history() const { return history_; }

  private:
    static bool restore(const Snapshot* snapshot, State&... state) {
        if (snapshot)
            Steps::restore(state..., *snapshot);
        return snapshot != nullptr;
    }

    UndoHistory<Snapshot> history_;
};

} // namespace desktop
