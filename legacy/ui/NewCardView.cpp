/*
 * Fills the new-soldier card from NewCardState, which decides the texts and the buttons shown.
 * OnSetCard raises the board's isOpenTwoUI flag, which stops drags from starting, and Close lowers
 * it, so every way of closing has to go through Close.
 */
#include "legacy/ui/NewCardView.h"

#include "core/ValueControl.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "hub/ads/ADS_Manager.h"
#include "legacy/ui/MergeBoardView.h"

namespace siege::legacy::ui {

namespace {

void Show(const engine::ObjectRef& o, bool on) {
  if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

void NewCard::OnSetCard(int index, bool isGameLevel) {
  // Must run first, as everything below reads the state it computes.
  state_.OnSetCard(index, isGameLevel, core::ValueControl::GameLevel());
  engine::Log::Info(state_.log);
  Show(btn_close, state_.btn_close);
  Show(btn_ads, state_.btn_ads);
  Show(btn_closeall, state_.btn_closeall);
  Show(Image_f, state_.Image_f);
  Show(Image_t, state_.Image_t);
  if (MergeBoardView* view = MergeBoardView::Instance()) view->isOpenTwoUI = true;
  // Without a picture in the state, the image keeps its earlier sprite.
  if (state_.picture)
    if (engine::Image* i = image.Get()) i->sprite = "merge_soldier_" + std::to_string(index);
  if (engine::Text* t = name.Get()) t->text = state_.name;
  if (engine::Text* t = desc.Get()) t->text = state_.desc;
  GetGameObject()->SetActive(true);
}

void NewCard::OnClose() {
  // Only this button can send the event; OnCloseAll closes without it.
  if (NewCardState::CloseSendsGuideEvent(core::ValueControl::GameLevel()))
    hub::ADS_Manager::SendTestEvent(OlderGuideKeys::kCardClosedEvent);
  Close();
}

void NewCard::OnCloseAll() { Close(); }

void NewCard::Close() {
  if (MergeBoardView* view = MergeBoardView::Instance()) view->isOpenTwoUI = false;
  // The board keeps one card and shows it again for the next new type.
  GetGameObject()->SetActive(false);
}

}  // namespace siege::legacy::ui
