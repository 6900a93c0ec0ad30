/*
 * Shuffles a sequence by sorting its elements on random keys. Shuffled copies the input into a
 * ShuffledSequence, and each begin() then builds a new order, which its iterator walks until
 * end(). Copies of the sequence share the immutable source items, while copies of an iterator
 * share one drawn order but advance separately.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::shell {

// A lazily shuffled copy of a sequence: every enumeration (every begin())
// draws a key 0..99 per element and yields the elements by key, equal keys
// keeping their input order.
template <class T>
class ShuffledSequence {
 public:
  explicit ShuffledSequence(std::vector<T> items)
      : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;
    using iterator_category = std::input_iterator_tag;

    iterator() = default;
    reference operator*() const { return (*order_)[index_]; }
    pointer operator->() const { return &(*order_)[index_]; }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    void operator++(int) { ++index_; }
    // A default-constructed iterator has no order and counts as finished; the null test must come
    // first to protect the size call.
    bool operator==(std::default_sentinel_t) const { return !order_ || index_ >= order_->size(); }

   private:
    friend class ShuffledSequence;
    std::shared_ptr<std::vector<T>> order_;
    std::size_t index_ = 0;
  };

  // Keys are paired with source indices, so elements are copied only once the order is known. For
  // items A, B, C with keys 40, 7, 40 the result is B, A, C.
  iterator begin() const {
    std::vector<std::pair<int, std::size_t>> keyed;
    keyed.reserve(items_->size());
    for (std::size_t i = 0; i < items_->size(); ++i) keyed.emplace_back(Draw(), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    iterator it;
    it.order_ = std::make_shared<std::vector<T>>();
    for (auto& [key, i] : keyed) it.order_->push_back((*items_)[i]);
    return it;
  }
  std::default_sentinel_t end() const { return {}; }

  // One enumeration into a vector.
  std::vector<T> ToVector() const {
    std::vector<T> out;
    for (auto it = begin(); it != end(); ++it) out.push_back(*it);
    return out;
  }

 private:
  // The services' random numbers (seeded in tests).
  static int Draw() {
    engine::Random* random = engine::Services::Current().random;
    // Static, so successive draws continue one generator when the services supply none.
    static engine::Random fallback;
    return (random ? *random : fallback).Range(0, 100);
  }
  std::shared_ptr<const std::vector<T>> items_;
};

struct IEnunerableUtils {
  template <class Seq>
  static auto Shuffled(const Seq& sequence) {
    using T = std::decay_t<decltype(*std::begin(sequence))>;
    // The copy detaches the result from the argument, which may change or die before the
    // enumeration.
    return ShuffledSequence<T>(std::vector<T>(std::begin(sequence), std::end(sequence)));
  }
};

}  // namespace siege::shell
