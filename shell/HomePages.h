#pragma once

#include <functional>
#include <string>

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// Pages of the home scene's tab group, registered by tab name ("武将", "军事", ...).
// A tab shows the page registered for it, or its cover when none is.
using PageBuilder = std::function<engine::GameObject*(engine::GameObject& parent)>;
void RegisterHomePage(const std::string& tab, PageBuilder build);  // "武将", "军事", ...
const PageBuilder* FindHomePage(const std::string& tab);

}  // namespace siege::shell
