#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::shell {

// A component of T looked up on a behaviour's object once and then cached;
// looked up again only once the cached one is gone.
template <class T>
class LazyComponent {
 public:
  T* Get(const engine::Component& behaviour) {
    if (T* t = value_.Get()) return t;
    value_ = behaviour.GetComponent<T>();
    return value_.Get();
  }

 private:
  engine::Handle<T> _value_unused_;  // keeps the layout of a single cached value
  engine::Handle<T>& value_ = _value_unused_;
};

}  // namespace siege::shell
