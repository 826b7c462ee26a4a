#pragma once
// A message that would concern many particles or rows is given once per command: the text of
// its first occurrence, then how many it concerned and the first few of their numbers.
#include <cstdint>
#include <string>
#include <vector>

namespace vankimp {

class MessageTally {
  public:
    // `noun` names what is counted, in the plural ("rows", "particles").
    explicit MessageTally(std::string noun) : noun_(std::move(noun)) {}

    // Notes one occurrence; `text` is kept only for the first.
    void note(std::int64_t number, const std::string& text);
    bool empty() const { return count_ == 0; }
    std::int64_t count() const { return count_; }
    // "text" alone for one occurrence; "text (3 rows in all: 40, 52, 60)" for more, the list
    // ending in ", ..." beyond the first five.
    std::string message() const;

  private:
    static constexpr std::size_t SHOWN = 5;
    std::string noun_;
    std::string first_;
    std::int64_t count_ = 0;
    std::vector<std::int64_t> numbers_;
};

} // namespace vankimp
