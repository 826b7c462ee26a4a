#include "message_tally.h"

namespace vankimp {

void MessageTally::note(std::int64_t number, const std::string& text) {
    if (count_ == 0)
        first_ = text;
    ++count_;
    if (numbers_.size() < SHOWN)
        numbers_.push_back(number);
}

std::string MessageTally::message() const {
    if (count_ <= 1)
        return first_;
    std::string text = first_ + " (" + std::to_string(count_) + " " + noun_ + " in all: ";
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        text += (i ? ", " : "") + std::to_string(numbers_[i]);
    if (count_ > static_cast<std::int64_t>(numbers_.size()))
        text += ", ...";
    return text + ")";
}

} // namespace vankimp
