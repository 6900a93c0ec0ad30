#pragma once

#include <functional>
#include <string>

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// Pages of the home scene's tab group, registered by tab title ("武将",
// "军事", ...). A tab with no page registered shows its cover instead.
using PageBuilder = std::function<engine::GameObject*(engine::GameObject& parent)>;
void RegisterHomePage(const std::string& tab, PageBuilder build);
const PageBuilder* FindHomePage(const std::string& tab);

}  // namespace siege::shell
