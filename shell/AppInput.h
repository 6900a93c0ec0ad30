#pragma once

namespace siege::engine {
class Input;
}

namespace siege::shell {

// The input the running app (window or script) feeds; behaviours that read
// keys get it here. Null when no app runs (they then see no key).
class AppInput {
 public:
  static engine::Input* Current();
  static void Set(engine::Input* input);
};

// Installs an input for its lifetime (tests, the app loop).
class ScopedAppInput {
 public:
  explicit ScopedAppInput(engine::Input& input);
  ~ScopedAppInput();
  ScopedAppInput(const ScopedAppInput&) = delete;
  ScopedAppInput& operator=(const ScopedAppInput&) = delete;

 private:
  engine::Input* previous_;
};

}  // namespace siege::shell
