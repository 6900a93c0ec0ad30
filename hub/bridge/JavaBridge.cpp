/*
 * Builds JNI method signatures by joining the type code of each argument and adding the result
 * type.
 */
#include "hub/bridge/JavaBridge.h"

namespace siege::hub::bridge {

namespace {

std::string TypeOf(const Arg& arg) {
  struct Visitor {
    std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
    std::string operator()(bool) const { return "Z"; }
    std::string operator()(std::int32_t) const { return "I"; }
    std::string operator()(const std::vector<std::string>&) const { return "[Ljava/lang/String;"; }
    std::string operator()(const Proxy& p) const {
      // JNI writes class names with slashes, so a.b.C becomes La/b/C; here.
      std::string name = p.interfaceName;
      for (char& c : name)
        if (c == '.') c = '/';
      return "L" + name + ";";
    }
  };
  return std::visit(Visitor{}, arg);
}

}  // namespace

// A String and a bool with stringResult set give (Ljava/lang/String;Z)Ljava/lang/String; while no
// arguments and no result give ()V.
std::string JniSignature(std::span<const Arg> args, bool stringResult) {
  std::string sig = "(";
  for (const Arg& a : args) sig += TypeOf(a);
  sig += ")";
  sig += stringResult ? "Ljava/lang/String;" : "V";
  return sig;
}

}  // namespace siege::hub::bridge
