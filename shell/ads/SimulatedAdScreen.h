#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "hub/bridge/DesktopMediator.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

// The desktop's full-screen simulated ad: a painted poster in the game's
// style, a countdown of the view time in unscaled time (the game is frozen
// meanwhile) and a close button ("关闭广告"). It tells the mediator when the
// countdown ended and when it was closed; closed before the end, a rewarded
// view counts as not watched.
class SimulatedAdScreen : public engine::Component {
 public:
  static constexpr const char* kCloseText = "关闭广告";
  static constexpr int kSortingOrder = 5000;  // above every popup and the tips

  // Builds the screen on its own canvas, kept across scene loads.
  static SimulatedAdScreen* Open(std::weak_ptr<hub::DesktopMediator> mediator,
                                 const hub::DesktopMediator::AdView& view);
  // The screen showing now, or nullptr.
  static SimulatedAdScreen* Current();
  // Adds the poster painter to the sprite registry (once).
  static void RegisterArt();

  const hub::DesktopMediator::AdView& View() const { return view_; }
  bool ReachedEnd() const { return reachedEnd_; }
  void Close();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh(double elapsed);

  std::weak_ptr<hub::DesktopMediator> mediator_;
  hub::DesktopMediator::AdView view_;
  double startTime_ = -1;
  bool reachedEnd_ = false, closed_ = false;
  engine::Text* countdown_ = nullptr;
  engine::Image* progress_ = nullptr;
};

}  // namespace siege::shell
