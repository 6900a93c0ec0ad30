#pragma once

namespace siege::engine {

class Collider;

// Implemented by components that want trigger notices. Both objects of an
// overlapping pair (at least one collider a trigger) are told, each with the
// other's collider. Only active and enabled components are told.
class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter(Collider* other) = 0;
  virtual void OnTriggerExit(Collider* other) = 0;
};

}  // namespace siege::engine
