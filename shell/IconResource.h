#pragma once

#include <string>
#include <vector>

namespace siege::shell {

// A settings asset of icons: the economy looks sprites up by name in icons.
struct IconResource {
  std::string iconPath;
  std::vector<std::string> icons;  // sprite names

  const std::string& GetIconPath() const { return iconPath; }
};

}  // namespace siege::shell
