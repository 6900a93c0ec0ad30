/*
 * Draws the sign-in button from the days signed before today and keeps the button that woke last
 * reachable through one shared handle.
 */
#include "economy/signin/SignInButtonManager.h"

#include "economy/signin/SignInManager.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::economy {

namespace {
engine::Handle<SignInButtonManager> g_instance;
}

SignInButtonManager* SignInButtonManager::Instance() { return g_instance.Get(); }
void SignInButtonManager::Awake() { g_instance = this; }
void SignInButtonManager::OnDestroy() {
  // If a newer button has already registered, the old one must not clear its entry.
  if (g_instance.Get() == this) g_instance.Reset();
}

const char* SignInButtonManager::TextFor(int d) {
  if (d <= 0) return kFirstDay;
  if (d <= 6) return kFirstWeek;
  return kNormal;
}

void SignInButtonManager::Refresh() {
  const int d = SignInManager::SignInDays(false);
  // The same limits as in TextFor: change both together.
  const std::string& sprite = d <= 0 ? sprite_DiaoChan : d <= 6 ? sprite_LvBu : sprite_Normal;
  if (engine::Image* i = image_SignIn.Get(); i && !sprite.empty()) i->sprite = sprite;
  if (engine::Text* t = text_SignIn.Get()) t->text = TextFor(d);
}

}  // namespace siege::economy
