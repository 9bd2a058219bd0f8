// The one error type of the program: a failure that ends an operation, with a
// message written for the user. Ordinary data conditions are never errors.
#pragma once
#include <stdexcept>
#include <string>

namespace kindrex {

class KindrexError : public std::runtime_error {
 public:
  explicit KindrexError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kindrex
