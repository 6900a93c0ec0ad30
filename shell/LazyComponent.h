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
    if (T* t = _value.Get()) return t;
    _value = behaviour.GetComponent<T>();
    return _value.Get();
  }

 private:
  engine::Handle<T> _value;
};

}  // namespace siege::shell
