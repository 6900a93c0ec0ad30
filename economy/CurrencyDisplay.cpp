/*
 * Draws a currency icon and number, touching the widgets only when the shown value differs from
 * the last one drawn. The asset listener merely stores the new balance in count; the next Update
 * puts it on screen.
 */
#include "economy/CurrencyDisplay.h"

#include <cstdlib>

#include "core/NumberDisplayUtils.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::economy {

void CurrencyDisplay::Start() {
  RedrawIcon();
  RedrawNumber();
  if (!autoUpdate) return;
  auto& assets = PlayerAssetsManager::Instance();
  count = assets.GetFinancial(currencyId);
  std::weak_ptr<bool> alive = alive_;
  // ChangeFinancial calls a copy of the listener list, so this can still run after its removal.
  // The weak pointer is checked before this is touched.
  listener_ = assets.AddAssetListener([this, alive](PlayAssetType type) {
    if (alive.expired() || type != PlayAssetType::Financial) return;
    count = PlayerAssetsManager::Instance().GetFinancial(currencyId);
  });
}

void CurrencyDisplay::Update() {
  RedrawIcon();
  RedrawNumber();
}

void CurrencyDisplay::OnDestroy() {
  alive_.reset();
  // Listener ids start at 1, so 0 means none was registered.
  if (autoUpdate && listener_ != 0) PlayerAssetsManager::Instance().RemoveAssetListener(listener_);
  listener_ = 0;
}

void CurrencyDisplay::RedrawIcon() {
  if (image == nullptr || _lastCurrencyId == currencyId) return;
  _lastCurrencyId = currencyId;
  // Without an entry for the currency the widget keeps the picture it has.
  if (auto icon = PlayerAssetsManager::Instance().GetIcon(currencyId)) image->sprite = *icon;
}

void CurrencyDisplay::RedrawNumber() {
  if (text == nullptr || count == _lastCount) return;
  _lastCount = count;
  // A price may be stored negated; the counter shows its size.
  const int64_t shown = count < 0 ? -count : count;
  text->text = (prefix.empty() ? "" : prefix) + core::NumberDisplayUtils::Short(shown);
}

}  // namespace siege::economy
