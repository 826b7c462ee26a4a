#pragma once

#include <stdexcept>

namespace pelisa {

// A failure that ends the current command; what() is the text shown to the user.
class XpsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace pelisa
