#pragma once
// Thrown by an ad provider's contract operation that the provider does not offer.
#include <stdexcept>
#include <string>

namespace gp {

class NotImplementedError : public std::logic_error {
 public:
  NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
  explicit NotImplementedError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace gp
