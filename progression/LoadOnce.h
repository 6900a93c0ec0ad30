#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace siege::progression {

// A table read on first use and kept for the run. A load that failed stays
// failed: every later use rethrows the first error, so no half-read table is
// ever used. Reset() forgets both (tests, a reload of the assets).
template <typename T>
class LoadOnce {
 public:
  explicit LoadOnce(std::function<T()> load) : load_(std::move(load)) {}

  const T& Get() {
    if (value_) return *value_;
    if (error_) std::rethrow_exception(error_);
    try {
      value_.emplace(load_());
    } catch (...) {
      error_ = std::current_exception();
      throw;
    }
    return *value_;
  }

  void Reset() {
    value_.reset();
    error_ = nullptr;
  }

 private:
  std::function<T()> load_;
  std::optional<T> value_;
  std::exception_ptr error_;
};

}  // namespace siege::progression
