#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/GameObject.h"

namespace siege::engine {

// Component types a template may name, each with a way to make one from its
// JSON. A registered type T needs a default constructor and
// `void Deserialize(const nlohmann::json&)`, which reads its fields (throwing
// TemplateError or a json exception on bad data) and touches nothing else:
// the loader reads every component of a template into a detached probe to
// check it before it builds anything, so a bad template leaves no half-built
// tree, and a template built once adopts those probes instead of reading
// its JSON again.
class ComponentRegistry {
 public:
  struct Entry {
    // A detached component read from data.
    std::function<std::unique_ptr<Component>(const nlohmann::json&)> read;
    // Attaches what read made to owner.
    std::function<Component*(GameObject&, std::unique_ptr<Component>)> adopt;
    std::function<Component*(GameObject&, const nlohmann::json&)> create;
  };

  template <class T>
  void Register(std::string type) {
    Entry entry;
    entry.read = [](const nlohmann::json& data) -> std::unique_ptr<Component> {
      auto probe = std::make_unique<T>();
      probe->Deserialize(data);
      return probe;
    };
    entry.adopt = [](GameObject& owner, std::unique_ptr<Component> component) -> Component* {
      if (!component || typeid(*component) != typeid(T))
        throw std::logic_error("ComponentRegistry: adopting a component read for another type");
      return owner.Adopt(std::unique_ptr<T>(static_cast<T*>(component.release())));
    };
    entry.create = [](GameObject& owner, const nlohmann::json& data) -> Component* {
      T* component = owner.AddComponent<T>();
      component->Deserialize(data);
      return component;
    };
    Register(std::move(type), std::move(entry));
  }
  // Replaces an earlier entry of the same name.
  void Register(std::string type, Entry entry) { entries_[std::move(type)] = std::move(entry); }

  bool Has(std::string_view type) const { return entries_.find(type) != entries_.end(); }
  // nullptr when the type is not registered.
  const Entry* Find(std::string_view type) const {
    auto it = entries_.find(type);
    return it == entries_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Types() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : entries_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace siege::engine
