/*
 * Turns trouble with the saved game into messages for the player. Install builds the start text
 * and takes the store's present failure count as its baseline. From then on Update polls: it opens
 * the start dialog once the home scene is active, and compares failure counts to choose between
 * the failure tip and the recovery tip. The store and the progress are held as plain pointers, so
 * both must outlive this object.
 */
#include "shell/SaveNotices.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/RetryingSettingsStore.h"
#include "engine/SceneManager.h"
#include "engine/SecureProgress.h"
#include "engine/ui/ViewManager.h"
#include "shell/DialogUtils.h"
#include "shell/ShellScenes.h"

namespace siege::shell {

namespace {
engine::Handle<SaveNotices> g_instance;

void Tip(const char* text) {
  if (engine::Popup* tip = DialogUtils::ShowTextTips(text, false)) tip->SetAutoHide(SaveNotices::kTipSeconds);
}
}  // namespace

SaveNotices* SaveNotices::Install(engine::Engine& engine, const engine::RetryingSettingsStore& store,
                                  engine::SecureProgress* progress,
                                  std::optional<std::filesystem::path> movedStore) {
  engine::GameObject* o = engine.CreateObject("SaveNotices");
  engine.DontDestroyOnLoad(o);
  auto* notices = o->AddComponent<SaveNotices>();
  notices->store_ = &store;
  // Failures from before this point raise no tip; a later change of the count does.
  notices->failuresSeen_ = store.Failures();
  notices->progress_ = progress;
  notices->startText_ = StartText(progress, movedStore);
  notices->startPending_ = notices->startText_.has_value();
  g_instance = notices;
  return notices;
}

SaveNotices* SaveNotices::Instance() { return g_instance.Get(); }

void SaveNotices::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

std::optional<std::string> SaveNotices::StartText(const engine::SecureProgress* progress,
                                                  const std::optional<std::filesystem::path>& movedStore) {
  using engine::SecureProblem;
  std::string text;
  // This part ends in a newline so that a progress message can follow it; when none does, the
  // newline is cut off below.
  if (movedStore) text += "存档文件已损坏，已原样保留为：\n" + movedStore->string() + "\n游戏已新建存档。\n";
  const SecureProblem problem = progress ? progress->Problem() : SecureProblem::None;
  const std::string folder = progress ? progress->DataDir().string() : std::string();
  switch (problem) {
    case SecureProblem::None:
      break;
    case SecureProblem::KeyMissing:
    case SecureProblem::KeyDamaged:
    case SecureProblem::ValuesDoNotOpen:
      text += "之前的关卡进度无法打开：存档密钥 install.key 丢失或损坏。\n存档文件夹：\n" + folder +
              "\n如有备份的 install.key，请在关闭前放回该文件夹；关闭后从新的进度开始。";
      break;
    case SecureProblem::KeyUnreadable:
      text +=
          "存档密钥 install.key "
          "现在无法读取，之前的关卡进度无法打开，本次的关卡进度也不会保存。\n存档文件夹：\n" +
          folder + "\n请检查其权限后重新启动游戏。";
      break;
    case SecureProblem::KeyNotMade:
      text += "无法创建存档密钥 install.key，本次的关卡进度不会保存。\n存档文件夹：\n" + folder +
              "\n请检查存储空间和文件夹权限。";
      break;
  }
  if (text.empty()) return std::nullopt;
  if (text.back() == '\n') text.pop_back();
  return text;
}

void SaveNotices::ShowStartNotice() {
  // Set before the dialog is tried, so that a failed attempt is not repeated on each frame.
  startShown_ = true;
  // The callback can run after this object is gone, so it checks a handle instead of capturing
  // this.
  engine::Handle<SaveNotices> self(this);
  engine::Popup* dialog = DialogUtils::ShowTextDialog(kStartTitle, *startText_, [self] {
    if (!self) return;
    self->startPending_ = false;
    // NoticeSeen is called before the kind of problem is checked, so it runs for an unreadable key
    // too; that case gets no tip, its dialog having already said that progress will not be saved.
    if (self->progress_ && !self->progress_->NoticeSeen() &&
        self->progress_->Problem() != engine::SecureProblem::KeyUnreadable)
      Tip(kProgressNotSaved);
  });
  if (!dialog) {
    // No layout to show it in: the log is all there is, and the progress stays held.
    engine::Log::Error("cannot show the notice: " + *startText_);
    return;
  }
  // Only a button or the back key closes it, so a stray tap is not taken as read.
  dialog->Close().onOverlay = false;
}

void SaveNotices::Update() {
  if (startPending_ && !startShown_ && GetEngine().Scenes().ActiveSceneName() == ShellScenes::kHome)
    ShowStartNotice();
  if (!store_) return;
  const uint64_t failures = store_->Failures();
  // Several failures between two frames give one tip: a count going from 2 to 5 shows it once.
  // Recovery is announced when the count held still and nothing is left pending.
  if (failures != failuresSeen_) {
    failuresSeen_ = failures;
    failing_ = true;
    Tip(kSaveFailed);
  } else if (failing_ && !store_->HasPending()) {
    failing_ = false;
    Tip(kSavedAgain);
  }
}

}  // namespace siege::shell
