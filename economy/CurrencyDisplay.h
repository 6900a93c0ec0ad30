#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "economy/Currency.h"
#include "engine/Component.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::economy {

// A currency counter: an icon and a short-form number. With autoUpdate it
// follows the stored balance through the asset-changed event; otherwise it
// shows whatever count code gives it (a price).
class CurrencyDisplay : public engine::Component {
 public:
  engine::Image* image = nullptr;  // may be absent
  engine::Text* text = nullptr;    // may be absent
  Currency currencyId = Currency::Gold;
  int64_t count = 0;
  bool autoUpdate = false;
  std::string prefix;

  void SetCurrency(Currency c, int num) {
    currencyId = c;
    count = num;
  }
  void SetCount(int64_t c) { count = c; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RedrawIcon();
  void RedrawNumber();

  std::optional<Currency> _lastCurrencyId;
  int64_t _lastCount = -1;
  int listener_ = 0;
  // Lets a change raised while this counter is being destroyed pass it by.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace siege::economy
