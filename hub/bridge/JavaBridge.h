#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace siege::hub::bridge {

// The narrow road to the phone's Java side. The publisher's Java libraries
// (ad mediator, analytics wrappers) are reached only through this, so the
// adaptors above it are the same code on the phone (JNI) and on the desktop
// (DesktopMediator, RecordingBridge).

// An opaque handle to a Java object made by NewObject; id 0 is none.
struct Object {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A Java interface implemented on our side. The Java side calls it on a
// thread of its own: an implementation may only copy its arguments and hand
// work to the main thread (EngineThreadDispatcher); it must not block.
class IProxy {
 public:
  virtual ~IProxy() = default;
  // Every callback of the publisher's interfaces takes String arguments only.
  virtual void Invoke(std::string_view method, std::vector<std::string> args) = 0;
};

// A proxy passed as an argument, typed by its Java interface name.
struct Proxy {
  std::string interfaceName;
  std::shared_ptr<IProxy> impl;
};

// One argument, as its Java type: String, boolean, int, String[] or an
// interface proxy.
using Arg = std::variant<std::string, bool, std::int32_t, std::vector<std::string>, Proxy>;
using Args = std::vector<Arg>;

// Calls are made on the main thread and never wait for an ad. A failed call
// (no such class or method) throws std::runtime_error with the Java side's text.
class IBridge {
 public:
  virtual ~IBridge() = default;
  // Creates an object of the class with its constructor without arguments.
  virtual Object NewObject(std::string_view className) = 0;
  virtual void CallVoid(Object target, std::string_view method, std::span<const Arg> args) = 0;
  virtual std::string CallString(Object target, std::string_view method, std::span<const Arg> args) = 0;
  virtual void CallStaticVoid(std::string_view className, std::string_view method,
                              std::span<const Arg> args) = 0;
};

// The JNI type signature of a call, e.g. (Ljava/lang/String;I)V; the JNI
// binding needs it to look a method up. stringResult picks String over void.
std::string JniSignature(std::span<const Arg> args, bool stringResult);

}  // namespace siege::hub::bridge
