#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"

namespace siege::shell {

// The scene singleton of a behaviour type T: the one active T of the loaded
// scenes, or a new object named after T. Not kept across scene loads.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = instance_.Get()) return t;
    engine::Engine& engine = engine::Engine::Current();
    auto all = engine.FindObjectsOfType<T>();
    if (all.size() == 1) {
      all.front()->GetGameObject()->SetName(TypeName());
      instance_ = all.front();
      return all.front();
    }
    if (all.size() > 1) {
      engine::Log::Error("Class " + TypeName() +
                         " exists multiple times in violation of singleton pattern. Destroying all copies");
      for (T* t : all) engine.Destroy(t->GetGameObject());
    }
    T* made = engine.CreateObject(TypeName())->template AddComponent<T>();
    instance_ = made;
    return made;
  }
  static void SetInstance(T* value) { instance_ = value; }

  // T's name without its namespace.
  static std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(T).name();
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
  }

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace siege::shell
