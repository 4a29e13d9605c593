// The class library's conversion error: raised when a text is not a number.
#pragma once

#include <stdexcept>
#include <string>

namespace varnel {

class EConvertError : public std::runtime_error {
  public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace varnel
