#pragma once

namespace siege::engine {

class Collider;

// Implemented by components that want to know when two solid colliders begin
// and end touching (one of them with reportContacts set). Both objects of the
// pair are told, each with the other's collider.
class IContactListener {
 public:
  virtual ~IContactListener() = default;
  virtual void OnContactBegin(Collider* other) = 0;
  virtual void OnContactEnd(Collider* other) = 0;
};

}  // namespace siege::engine
