#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/RoutineHost.h"

namespace siege::engine {

class Input;
class Text;
class ViewManager;

// Which taps and keys close a popup; each rule can be switched per show.
struct PopupCloseRules {
  bool onButton = true;      // any button the builder made (after its own listeners)
  bool onContainer = false;  // a tap on the popup's panel, off its buttons
  bool onOverlay = true;     // a tap on the dimmed backdrop
  bool anywhere = false;     // any press on the screen, whatever is under it
  bool onBackKey = true;     // the back key (Escape)

  static PopupCloseRules None() { return {false, false, false, false, false}; }
};

enum class PopupAnimation { Scale, Fade, None };

class Popup;

// A popup as registered: a builder for its object tree and how it behaves.
struct PopupTemplate {
  // Builds the content inside popup.Container() (which it sizes and places),
  // adds the labels in order with AddLabel and any view component.
  std::function<void(Popup& popup)> build;
  PopupCloseRules close;
  PopupAnimation animation = PopupAnimation::Scale;
  bool overlay = true;        // a full-screen backdrop that takes the taps behind the popup
  float overlayAlpha = 0.6f;  // 0: invisible, still blocking
  bool autoHide = false;
  float autoHideSeconds = 2;
  // While it shows, the back key does not count towards quitting.
  bool suspendsBack = true;
};

enum class PopupState { Hidden, Showing, Shown, Hiding };

// The root component of one popup instance. The manager makes one instance
// per name and reuses it; fetching a hidden popup resets its per-show
// settings (close rules, auto-hide, back-key suspension) to the template's.
// NewInstance makes a further instance that is destroyed once it has hidden.
class Popup : public Component {
 public:
  static constexpr float kShowSeconds = 0.3f, kHideSeconds = 0.2f, kFadeSeconds = 0.2f;

  const std::string& PopupName() const { return name_; }
  GameObject* Container() const { return container_.Get(); }
  GameObject* Overlay() const { return overlay_.Get(); }

  void AddLabel(Text* text);
  int LabelCount() const { return static_cast<int>(labels_.size()); }
  Text* Label(int index) const;
  // Fills labels 0.. in order. More values than labels throws std::out_of_range
  // and changes nothing.
  void SetLabels(const std::vector<std::string>& values);

  // The first component of type T in the popup (its typed view), or nullptr.
  template <class T>
  T* View() const {
    return GetGameObject()->GetComponentInChildren<T>(true);
  }

  // Back to the template's close rules, auto-hide and back-key suspension.
  void ResetSettings();
  PopupCloseRules& Close() { return close_; }
  const PopupCloseRules& Close() const { return close_; }
  // Hide by itself seconds after it was shown (also when already showing).
  void SetAutoHide(float seconds);
  void CancelAutoHide();
  bool AutoHides() const { return autoHide_; }
  float AutoHideSeconds() const { return autoHideSeconds_; }
  bool SuspendsBack() const { return suspendsBack_; }
  void SetSuspendsBack(bool suspends) { suspendsBack_ = suspends; }

  void Show();
  void Hide();
  PopupState State() const { return state_; }
  // From Show until the hide begins.
  bool IsShowing() const { return state_ == PopupState::Showing || state_ == PopupState::Shown; }

  // Runs once the hide animation has ended; listeners are dropped after each hide.
  WidgetEvent<>& OnHideFinished() { return onHideFinished_; }
  // Made by NewInstance: destroyed once it has hidden.
  bool IsOneShot() const { return oneShot_; }

  enum class TapArea { Button, Container, Overlay, Anywhere };
  // A tap the popup's areas saw; closes when the rules say so.
  void OnTapped(TapArea area);
  int64_t ShownFrame() const { return shownFrame_; }

  void OnDestroy() override;

 private:
  friend class ViewManager;
  void FinishHide();
  void StartAutoHide();
  void KillTweens();

  ViewManager* manager_ = nullptr;
  std::shared_ptr<const PopupTemplate> template_;  // kept alive if the name is registered anew
  std::string name_;
  Handle<GameObject> container_, overlay_;
  std::vector<Handle<Text>> labels_;
  PopupCloseRules close_;
  bool autoHide_ = false, suspendsBack_ = true, oneShot_ = false;
  float autoHideSeconds_ = 2;
  PopupState state_ = PopupState::Hidden;
  int serial_ = 0;
  int64_t shownFrame_ = -1;
  double shownAt_ = 0;  // real time
  Routine autoHideRoutine_;
  WidgetEvent<> onHideFinished_;
};

// The named popups of the interface: templates registered by name, fetched
// (made once, then reused), filled by the caller and shown above everything
// else, newest on top, each with its own backdrop. Animations and the
// auto-hide run on real time, so popups work while the game is paused or in
// slow motion. Lives on a persistent canvas root "ViewManager".
class ViewManager : public Component {
 public:
  static constexpr int kSortingOrder = 1000;

  // The manager of the current engine, made on first use.
  static ViewManager& Instance();
  static ViewManager* InstanceOrNull();

  void Register(std::string name, PopupTemplate popupTemplate);
  bool HasTemplate(std::string_view name) const;
  // Registers the popup through add the first time it is asked for, shows it
  // and returns its view (nullptr when it cannot be fetched).
  template <class T, class Add>
  T* ShowView(std::string_view name, Add&& add) {
    if (!HasTemplate(name)) add(*this);
    Popup* popup = Fetch(name);
    if (!popup) return nullptr;
    if (!popup->IsShowing()) popup->Show();
    return popup->View<T>();
  }
  // Makes or reuses the popup; a hidden one gets its per-show settings reset,
  // a showing one is returned as it is. Unknown name: logs "Unknown popup:
  // <name>" and returns nullptr.
  Popup* Fetch(std::string_view name);
  // A fresh instance of the named popup, hidden, whatever instances already
  // show; it is destroyed at the end of the frame in which it has hidden, after
  // its hide listeners. Unknown name: logged, nullptr.
  Popup* NewInstance(std::string_view name);
  // Shows the popup now when no popup of the display queue is showing, else
  // once those queued before it have hidden, one at a time in the order
  // given. A popup destroyed while it waits is skipped.
  void ShowQueued(Popup* popup);
  // Queued popups not shown yet.
  int WaitingCount() const;
  // Fetch, fill the labels (throws std::out_of_range before anything shows
  // when the popup has fewer), show.
  Popup* Show(std::string_view name, const std::vector<std::string>& labels = {});
  void Hide(std::string_view name);
  void HideAll();
  bool IsShowing(std::string_view name) const;
  // The front-most popup that is showing, or nullptr.
  Popup* TopShowing() const;
  int ShowingCount() const;
  // For the exit logic: a popup that suspends the back key is showing, or
  // one was just closed by this frame's back key.
  bool AnyShowingThatSuspendsBack() const;

  // Keys and presses come from here; null: the front end's input.
  void SetInput(Input* input) { input_ = input; }
  Input* CurrentInput() const;

  // Always active, whatever popups or scenes come and go.
  RoutineHost& Host();

  WidgetEvent<const std::string&> onPopupHidden;

  void Awake() override;
  void Update() override;

 private:
  friend class Popup;
  Routine AutoHide(Handle<Popup> popup, int serial, double seconds);
  void BringToFront(Popup& popup);
  Popup* Build(std::string_view name);
  void OnHidden(Popup& popup);
  void ShowNextQueued();
  template <class F>
  void ForEachInstance(F&& f) const;

  std::map<std::string, std::shared_ptr<const PopupTemplate>, std::less<>> templates_;
  std::map<std::string, Handle<Popup>, std::less<>> instances_;
  std::vector<Handle<Popup>> oneShots_;
  std::vector<Handle<Popup>> waiting_;
  Handle<Popup> queuedShowing_;
  std::unique_ptr<RoutineHost> host_;
  Input* input_ = nullptr;
  int64_t backTakenFrame_ = -1;
};

}  // namespace siege::engine
