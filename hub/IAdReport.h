#pragma once

#include <string>

namespace siege::hub {

// An ad report (install attribution) the hub tells about ads.
class IAdReport {
 public:
  virtual ~IAdReport() = default;
  virtual void Init() {}
  virtual std::string Name() const = 0;
};

}  // namespace siege::hub
