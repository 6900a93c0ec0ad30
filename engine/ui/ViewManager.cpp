/*
 * Builds popups from registered templates and runs their life from show to hide, with animation,
 * auto-hide, taps and the back key. Showing and hiding start tweens whose callbacks move the popup
 * to its next state. The end of a hide runs the listeners, then lets the manager bring up the next
 * queued popup. A serial number, raised at each show, tells current callbacks and timers from
 * stale ones. The sibling order under the manager's object decides which popup is in front and
 * hears input.
 */
#include "engine/ui/ViewManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"

namespace siege::engine {

namespace {

// Held as a handle, so lookups go through Get and cope with a manager that is gone.
Handle<ViewManager> g_instance;

// Takes the taps of a popup's panel or backdrop.
class PopupTapArea : public Component, public IPointerHandler {
 public:
  Handle<Popup> popup;
  Popup::TapArea area = Popup::TapArea::Container;
  void OnPointerClick(PointerEventData&) override {
    if (Popup* p = popup.Get()) p->OnTapped(area);
  }
};

// Returns the object's RectTransform, adding one if it has none, so the result can be used
// directly.
RectTransform* RectOf(GameObject* o) {
  auto* rt = o->GetComponent<RectTransform>();
  return rt ? rt : o->AddComponent<RectTransform>();
}

// Setters check the target still lives: tweens may outlast their objects.
std::shared_ptr<FloatTween> TweenScale(RectTransform* rt, float to, float seconds) {
  Handle<RectTransform> h(rt);
  auto t = TweenManager::Default().To([h] { return h ? h->localScale.x : 0.0f; },
                                      [h](float v) {
                                        if (h) h->localScale = {v, v};
                                      },
                                      to, seconds);
  // The target has to be the same component that KillTweens looks up, or a running tween could not
  // be stopped by it.
  t->SetUpdate(true).SetTarget(rt);
  return t;
}

std::shared_ptr<FloatTween> TweenAlpha(Image* image, float to, float seconds) {
  Handle<Image> h(image);
  auto t = TweenManager::Default().To([h] { return h ? h->Alpha() : 0.0f; },
                                      [h](float v) {
                                        if (h) h->SetAlpha(v);
                                      },
                                      to, seconds);
  t->SetUpdate(true).SetTarget(image);
  return t;
}

std::shared_ptr<FloatTween> TweenGroup(CanvasGroup* group, float to, float seconds) {
  Handle<CanvasGroup> h(group);
  auto t = TweenManager::Default().To([h] { return h ? h->alpha : 0.0f; },
                                      [h](float v) {
                                        if (h) h->alpha = v;
                                      },
                                      to, seconds);
  t->SetUpdate(true).SetTarget(group);
  return t;
}

}  // namespace

// ---- Popup ----

void Popup::AddLabel(Text* text) { labels_.emplace_back(text); }

// Null for an index out of range as well as for a label whose text object is gone.
Text* Popup::Label(int index) const {
  if (index < 0 || index >= LabelCount()) return nullptr;
  return labels_[static_cast<size_t>(index)].Get();
}

// Too many values throw before any label changes. Fewer are fine: the remaining labels keep their
// present text.
void Popup::SetLabels(const std::vector<std::string>& values) {
  if (values.size() > labels_.size())
    throw std::out_of_range("popup \"" + name_ + "\" has " + std::to_string(labels_.size()) + " labels, " +
                            std::to_string(values.size()) + " given");
  for (size_t i = 0; i < values.size(); ++i)
    if (Text* t = labels_[i].Get()) t->text = values[i];
}

// Undoes changes made for a single showing. Fetch calls it only on a hidden popup, so one that is
// still up keeps its adjusted settings.
void Popup::ResetSettings() {
  close_ = template_->close;
  autoHide_ = template_->autoHide;
  autoHideSeconds_ = template_->autoHideSeconds;
  suspendsBack_ = template_->suspendsBack;
}

void Popup::SetAutoHide(float seconds) {
  autoHide_ = true;
  autoHideSeconds_ = seconds;
  // While hidden there is nothing to time; Show starts the timer itself.
  if (IsShowing()) StartAutoHide();
}

void Popup::CancelAutoHide() {
  autoHide_ = false;
  if (manager_ && autoHideRoutine_.IsValid()) manager_->Host().StopRoutine(autoHideRoutine_);
  autoHideRoutine_.Reset();
}

void Popup::StartAutoHide() {
  if (!manager_) return;
  if (autoHideRoutine_.IsValid()) manager_->Host().StopRoutine(autoHideRoutine_);
  autoHideRoutine_.Reset();
  if (!autoHide_) return;
  // Counted from the show, so a delay changed right after showing keeps its meaning.
  double left = autoHideSeconds_ - (GetEngine().Time().UnscaledTime() - shownAt_);
  // Shown at 10 with a delay of 5, a call at 12 leaves 3 seconds. A result of zero or less hides
  // the popup without waiting. The serial ties the timer to this showing.
  autoHideRoutine_ = manager_->Host().StartRoutine(manager_->AutoHide(this, serial_, left));
}

void Popup::KillTweens() {
  auto& tweens = TweenManager::Default();
  if (GameObject* c = container_.Get()) tweens.Kill(c->GetComponent<RectTransform>());
  if (GameObject* o = overlay_.Get()) tweens.Kill(o->GetComponent<Image>());
  tweens.Kill(GetComponent<CanvasGroup>());
}

// Also restarts a popup that is already up or on its way out. Killing the tweens and raising the
// serial detaches everything the earlier show or hide had started, so a late callback cannot
// change the new state.
void Popup::Show() {
  if (!manager_ || IsDestroying()) return;
  KillTweens();
  ++serial_;
  state_ = PopupState::Showing;
  // Between frames (the interface's input pass) the show belongs to the coming frame.
  shownFrame_ = GetEngine().Time().FrameCount() + (GetEngine().Phase() == FramePhase::Idle ? 1 : 0);
  shownAt_ = GetEngine().Time().UnscaledTime();
  // TopShowing reads the sibling order, so the latest shown popup becomes the one that gets the
  // back key.
  manager_->BringToFront(*this);
  GetGameObject()->SetActive(true);

  RectTransform* panel = container_ ? RectOf(container_.Get()) : nullptr;
  Image* dim = overlay_ ? overlay_->GetComponent<Image>() : nullptr;
  CanvasGroup* group = GetComponent<CanvasGroup>();
  float dimTo = template_->overlayAlpha;
  int serial = serial_;
  Handle<Popup> self(this);
  // Runs when the show animation ends. It does nothing if the popup is gone, was shown again, or
  // has started to hide meanwhile.
  auto shown = [self, serial] {
    if (Popup* p = self.Get(); p && p->serial_ == serial && p->state_ == PopupState::Showing)
      p->state_ = PopupState::Shown;
  };
  switch (template_->animation) {
    case PopupAnimation::Scale:
      // A killed fade may have left the group partly transparent, so each animation also resets
      // the parts it does not animate.
      if (group) group->alpha = 1;
      if (panel) {
        panel->localScale = {0, 0};
        // The panel's tween alone reports the end of the show; the backdrop fades beside it
        // without a callback.
        TweenScale(panel, 1, kShowSeconds)->SetEase(Ease::OutBack).OnComplete(shown);
      } else {
        // With nothing to animate no tween would ever report back, so the state moves on at once.
        shown();
      }
      if (dim) {
        dim->SetAlpha(0);
        TweenAlpha(dim, dimTo, kFadeSeconds)->SetEase(Ease::Linear);
      }
      break;
    case PopupAnimation::Fade:
      if (panel) panel->localScale = {1, 1};
      if (dim) dim->SetAlpha(dimTo);
      if (group) {
        group->alpha = 0;
        TweenGroup(group, 1, kFadeSeconds)->SetEase(Ease::Linear).OnComplete(shown);
      } else {
        shown();
      }
      break;
    case PopupAnimation::None:
      if (panel) panel->localScale = {1, 1};
      if (dim) dim->SetAlpha(dimTo);
      if (group) group->alpha = 1;
      shown();
      break;
  }
  // Has to follow the setting of shownAt_ and the new serial, since the timer uses both.
  StartAutoHide();
}

// Does nothing when already hidden or hiding, so a second tap during the closing animation neither
// restarts it nor runs the listeners twice. The popup counts as hidden only in FinishHide, which
// is called by the tween or, without one, directly from here.
void Popup::Hide() {
  if (state_ == PopupState::Hidden || state_ == PopupState::Hiding) return;
  KillTweens();
  if (manager_ && autoHideRoutine_.IsValid()) manager_->Host().StopRoutine(autoHideRoutine_);
  autoHideRoutine_.Reset();
  state_ = PopupState::Hiding;
  int serial = serial_;
  Handle<Popup> self(this);
  // A show during the closing animation raises the serial, and this callback then leaves the popup
  // alone.
  auto done = [self, serial] {
    if (Popup* p = self.Get(); p && p->serial_ == serial && p->state_ == PopupState::Hiding) p->FinishHide();
  };
  RectTransform* panel = container_ ? RectOf(container_.Get()) : nullptr;
  Image* dim = overlay_ ? overlay_->GetComponent<Image>() : nullptr;
  CanvasGroup* group = GetComponent<CanvasGroup>();
  switch (template_->animation) {
    case PopupAnimation::Scale:
      if (dim) TweenAlpha(dim, 0, kHideSeconds)->SetEase(Ease::Linear);
      if (panel) {
        TweenScale(panel, 0, kHideSeconds)->SetEase(Ease::InBack).OnComplete(done);
        return;
      }
      break;
    case PopupAnimation::Fade:
      if (group) {
        TweenGroup(group, 0, kHideSeconds)->SetEase(Ease::Linear).OnComplete(done);
        return;
      }
      break;
    case PopupAnimation::None:
      break;
  }
  // Reached with no animation or when the animated part is missing. The listeners then run before
  // Hide returns.
  FinishHide();
}

// Settles state and visibility before calling out, so listeners meet a popup that is already
// hidden. The manager is told after them, and the queue moves on last.
void Popup::FinishHide() {
  state_ = PopupState::Hidden;
  GetGameObject()->SetActive(false);
  // One-shot: each show's caller adds its own.
  WidgetEvent<> listeners = std::move(onHideFinished_);
  // Emptied before the listeners run, so one that they add is kept for the next hide.
  onHideFinished_ = WidgetEvent<>();
  listeners.Invoke();
  if (manager_) {
    manager_->onPopupHidden.Invoke(name_);
    manager_->OnHidden(*this);
  }
  // Comes last because the steps above still use the popup.
  if (oneShot_ && !IsDestroying()) GetEngine().Destroy(GetGameObject());
}

// Closes the popup if the tapped area, or the anywhere rule, allows it. A tap on the panel with
// both onContainer and anywhere off changes nothing.
void Popup::OnTapped(TapArea area) {
  if (!IsShowing()) return;
  bool closes = close_.anywhere;
  switch (area) {
    case TapArea::Button:
      closes = closes || close_.onButton;
      break;
    case TapArea::Container:
      closes = closes || close_.onContainer;
      break;
    case TapArea::Overlay:
      closes = closes || close_.onOverlay;
      break;
    // Has no flag of its own; close_.anywhere has already decided.
    case TapArea::Anywhere:
      break;
  }
  if (closes) Hide();
}

// Stops what still refers to the popup. No hide listeners run here, and the manager is not told;
// its Update notices the gap in the queue.
void Popup::OnDestroy() {
  KillTweens();
  if (manager_ && autoHideRoutine_.IsValid()) manager_->Host().StopRoutine(autoHideRoutine_);
}

// ---- ViewManager ----

ViewManager* ViewManager::InstanceOrNull() {
  ViewManager* vm = g_instance.Get();
  // A manager that belongs to an engine other than the current one is not handed out.
  if (vm && Engine::CurrentOrNull() && &vm->GetEngine() != Engine::CurrentOrNull()) return nullptr;
  return vm;
}

// Creates the manager on first use, on a stretched canvas of its own that is kept across scene
// loads.
ViewManager& ViewManager::Instance() {
  if (ViewManager* vm = InstanceOrNull()) return *vm;
  Engine& engine = Engine::Current();
  GameObject* root = engine.CreateObject("ViewManager");
  RectOf(root)->Stretch();
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  engine.DontDestroyOnLoad(root);
  auto* vm = root->AddComponent<ViewManager>();
  g_instance = vm;
  return *vm;
}

void ViewManager::Awake() {
  if (!host_) host_ = std::make_unique<RoutineHost>(GetEngine().Routines(), "ViewManager");
}

RoutineHost& ViewManager::Host() {
  // Covers calls that come before Awake; both places check first, so there is one host.
  if (!host_) host_ = std::make_unique<RoutineHost>(GetEngine().Routines(), "ViewManager");
  return *host_;
}

// Registering a name again replaces its template and destroys the reusable instance. One-shot
// popups stay up, since each shares ownership of the template it was built from.
void ViewManager::Register(std::string name, PopupTemplate popupTemplate) {
  if (!popupTemplate.build) throw std::invalid_argument("popup \"" + name + "\" has no builder");
  auto it = instances_.find(name);
  if (it != instances_.end()) {
    // A new layout for the name: the old instance goes.
    if (Popup* old = it->second.Get()) GetEngine().Destroy(old->GetGameObject());
    instances_.erase(it);
  }
  templates_[std::move(name)] = std::make_shared<const PopupTemplate>(std::move(popupTemplate));
}

bool ViewManager::HasTemplate(std::string_view name) const {
  return templates_.find(name) != templates_.end();
}

// Returns the one reusable popup of a name, building it on first use or after the old one was
// destroyed. An unknown name is logged and gives null.
Popup* ViewManager::Fetch(std::string_view name) {
  if (!HasTemplate(name)) {
    Log::Error("Unknown popup: " + std::string(name));
    return nullptr;
  }
  if (auto it = instances_.find(name); it != instances_.end()) {
    if (Popup* p = it->second.Get(); p && !p->IsDestroying()) {
      if (p->State() == PopupState::Hidden) p->ResetSettings();
      return p;
    }
  }
  Popup* popup = Build(name);
  if (popup) instances_[std::string(name)] = popup;
  return popup;
}

// Builds a separate popup on every call, which FinishHide destroys after its first hide. Several
// of one name can therefore be up together.
Popup* ViewManager::NewInstance(std::string_view name) {
  if (!HasTemplate(name)) {
    Log::Error("Unknown popup: " + std::string(name));
    return nullptr;
  }
  Popup* popup = Build(name);
  if (!popup) return nullptr;
  popup->oneShot_ = true;
  // Clears out handles of destroyed popups, so the list does not grow with every one ever made.
  std::erase_if(oneShots_, [](const Handle<Popup>& h) { return !h.Get(); });
  oneShots_.emplace_back(popup);
  return popup;
}

// The name must have a template, as the lookup result is used unchecked; both callers test it
// first.
Popup* ViewManager::Build(std::string_view name) {
  // Shares ownership for the whole build, so the template survives even if its builder registers
  // the same name again.
  std::shared_ptr<const PopupTemplate> shared = templates_.find(name)->second;
  const PopupTemplate& tmpl = *shared;
  Popup* popup = nullptr;
  Engine& engine = GetEngine();
  engine.Instantiate(
      [&](GameObject* parent) {
        GameObject* root = engine.CreateObject(std::string(name), parent);
        RectOf(root)->Stretch();
        root->AddComponent<CanvasGroup>();
        popup = root->AddComponent<Popup>();
        popup->manager_ = this;
        popup->template_ = shared;
        popup->name_ = std::string(name);
        // Created before the container, so the backdrop is the earlier sibling of the panel.
        if (tmpl.overlay) {
          GameObject* overlay = engine.CreateObject("Overlay", root);
          RectOf(overlay)->Stretch();
          auto* dim = overlay->AddComponent<Image>();
          dim->color = Color(8, 6, 16).WithAlpha(tmpl.overlayAlpha);
          auto* tap = overlay->AddComponent<PopupTapArea>();
          tap->popup = popup;
          tap->area = Popup::TapArea::Overlay;
          popup->overlay_ = overlay;
        }
        GameObject* container = engine.CreateObject("Container", root);
        RectOf(container)->Place({0.5f, 0.5f}, {0, 0}, {900, 600});
        auto* tap = container->AddComponent<PopupTapArea>();
        tap->popup = popup;
        tap->area = Popup::TapArea::Container;
        popup->container_ = container;
        // Runs once the container and backdrop exist. Buttons it creates are hooked up just below;
        // ones added after the build get no tap listener here.
        tmpl.build(*popup);
        Handle<Popup> h(popup);
        for (Button* b : root->GetComponentsInChildren<Button>(true))
          b->onClick.AddListener([h] {
            if (Popup* p = h.Get()) p->OnTapped(Popup::TapArea::Button);
          });
        // Leaves the new popup inactive until Show turns it on.
        root->SetActive(false);
        return root;
      },
      GetGameObject());
  if (popup) popup->ResetSettings();
  return popup;
}

// Shows the popup at once if no queued popup is up, otherwise after those ahead of it. Popups
// opened directly with Show do not hold the queue back.
void ViewManager::ShowQueued(Popup* popup) {
  if (!popup || popup->IsDestroying()) return;
  waiting_.emplace_back(popup);
  if (!queuedShowing_.Get()) ShowNextQueued();
}

int ViewManager::WaitingCount() const {
  int n = 0;
  for (const auto& h : waiting_)
    if (Popup* p = h.Get(); p && !p->IsDestroying()) ++n;
  return n;
}

// Takes popups in the order they were queued and skips those destroyed while waiting. With none
// left, queuedShowing_ stays empty and the next ShowQueued shows directly.
void ViewManager::ShowNextQueued() {
  queuedShowing_.Reset();
  while (!waiting_.empty()) {
    Handle<Popup> next = waiting_.front();
    waiting_.erase(waiting_.begin());
    Popup* p = next.Get();
    if (!p || p->IsDestroying()) continue;
    // Set before Show, so that a hide coming straight from it is recognised by OnHidden.
    queuedShowing_ = p;
    p->Show();
    return;
  }
}

void ViewManager::OnHidden(Popup& popup) {
  // Only the hide of the queue's own popup moves the queue on.
  if (queuedShowing_.Get() == &popup) ShowNextQueued();
}

template <class F>
void ViewManager::ForEachInstance(F&& f) const {
  // Walks the live containers, so the callback must not create or register popups. Hide and
  // HideAll gather handles first for this reason.
  for (auto& [name, h] : instances_)
    if (Popup* p = h.Get()) f(*p);
  for (auto& h : oneShots_)
    if (Popup* p = h.Get()) f(*p);
}

Popup* ViewManager::Show(std::string_view name, const std::vector<std::string>& labels) {
  Popup* p = Fetch(name);
  if (!p) return nullptr;
  // Throws when given more labels than the popup has, before anything is shown.
  p->SetLabels(labels);
  p->Show();
  return p;
}

void ViewManager::Hide(std::string_view name) {
  // A hide without animation runs listeners at once, and these may build or destroy popups, so the
  // calls go over a separate list of handles.
  std::vector<Handle<Popup>> named;
  ForEachInstance([&](Popup& p) {
    if (p.PopupName() == name) named.emplace_back(&p);
  });
  for (auto& h : named)
    if (Popup* p = h.Get()) p->Hide();
}

void ViewManager::HideAll() {
  // What waits in the queue would otherwise come up behind the ones hidden now.
  waiting_.clear();
  std::vector<Handle<Popup>> all;
  ForEachInstance([&](Popup& p) { all.emplace_back(&p); });
  for (auto& h : all)
    if (Popup* p = h.Get()) p->Hide();
}

bool ViewManager::IsShowing(std::string_view name) const {
  bool showing = false;
  ForEachInstance([&](const Popup& p) { showing = showing || (p.IsShowing() && p.PopupName() == name); });
  return showing;
}

// Searches from the last child, the one brought to front most recently, back to the first.
Popup* ViewManager::TopShowing() const {
  GameObject* root = GetGameObject();
  for (int i = root->ChildCount() - 1; i >= 0; --i)
    if (auto* p = root->GetChild(i)->GetComponent<Popup>(); p && p->IsShowing() && !p->IsDestroying())
      return p;
  return nullptr;
}

int ViewManager::ShowingCount() const {
  int n = 0;
  ForEachInstance([&](const Popup& p) { n += p.IsShowing() ? 1 : 0; });
  return n;
}

bool ViewManager::AnyShowingThatSuspendsBack() const {
  // Still true in the frame a popup took the back key, even if that key has just hidden it, so the
  // same press is not used twice.
  if (backTakenFrame_ == GetEngine().Time().FrameCount()) return true;
  bool any = false;
  ForEachInstance([&](const Popup& p) { any = any || (p.IsShowing() && p.SuspendsBack()); });
  return any;
}

Input* ViewManager::CurrentInput() const {
  // An input set on the manager goes before the front end's.
  if (input_) return input_;
  if (FrontEnd* fe = FrontEnd::CurrentOrNull()) return &fe->GetInput();
  return nullptr;
}

void ViewManager::BringToFront(Popup& popup) { popup.GetGameObject()->SetAsLastSibling(); }

void ViewManager::Update() {
  // A queued popup destroyed while it showed never hid: the next one's turn.
  if (!queuedShowing_.Get() && !waiting_.empty()) ShowNextQueued();
  Input* input = CurrentInput();
  if (!input) return;
  int64_t frame = GetEngine().Time().FrameCount();
  Popup* top = TopShowing();
  if (!top) return;
  if (input->GetKeyDown(Key::Escape)) {
    // Only the front popup hears the back key; one that ignores it still keeps it from the rest.
    if (top->SuspendsBack()) backTakenFrame_ = frame;
    // The key ends here whether or not the popup closes: with two popups up, one press hides at
    // most the front one.
    if (top->Close().onBackKey) top->Hide();
    return;
  }
  // A press in the frame the popup opened is the one that opened it.
  if (input->GetMouseButtonDown(0) && top->ShownFrame() < frame && top->Close().anywhere)
    top->OnTapped(Popup::TapArea::Anywhere);
}

// Hides the popup after the wait if that showing is still on. Started with serial 3, it does
// nothing once a new show has made it 4.
Routine ViewManager::AutoHide(Handle<Popup> popup, int serial, double seconds) {
  if (seconds > 0) co_await WaitRealSeconds(seconds);
  if (Popup* p = popup.Get(); p && p->serial_ == serial && p->IsShowing()) p->Hide();
}

}  // namespace siege::engine
