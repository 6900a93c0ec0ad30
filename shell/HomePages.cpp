/*
 * Keeps page builders in a process-wide map keyed by tab title.
 */
#include "shell/HomePages.h"

#include <map>

namespace siege::shell {

namespace {
std::map<std::string, PageBuilder>& Pages() {
  static std::map<std::string, PageBuilder> pages;
  return pages;
}
}  // namespace

// An empty builder removes the tab's entry, which invalidates pointers FindHomePage returned for
// it.
void RegisterHomePage(const std::string& tab, PageBuilder build) {
  if (build)
    Pages()[tab] = std::move(build);
  else
    Pages().erase(tab);
}

const PageBuilder* FindHomePage(const std::string& tab) {
  auto it = Pages().find(tab);
  return it == Pages().end() ? nullptr : &it->second;
}

}  // namespace siege::shell
