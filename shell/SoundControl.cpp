/*
 * Plays effects and music by name through one shared player, checking the stored switch before
 * each playback. The component is made on the first Instance call and reached through a handle, so
 * a destroyed one reads as absent and the next call makes another. The player is a plain pointer
 * that is not owned here: it must outlive its use or be cleared with SetAudioPlayer(nullptr).
 */
#include "shell/SoundControl.h"

#include "core/ValueControl.h"
#include "engine/Application.h"
#include "engine/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"

namespace siege::shell {

namespace {
engine::Handle<SoundControl> g_instance;
engine::AudioPlayer* g_player = nullptr;
}  // namespace

void SoundControl::SetAudioPlayer(engine::AudioPlayer* player) { g_player = player; }
engine::AudioPlayer* SoundControl::GetAudioPlayer() { return g_player; }

SoundControl* SoundControl::InstanceOrNull() { return g_instance.Get(); }

SoundControl& SoundControl::Instance() {
  if (SoundControl* s = g_instance.Get()) return *s;
  engine::Engine& engine = engine::Engine::Current();
  SoundControl* made = nullptr;
  if (engine.HasTemplate(kTemplateName)) {
    if (engine::GameObject* o = engine.Instantiate(kTemplateName)) made = o->GetComponent<SoundControl>();
  }
  // Also covers a template that yields no object or one without this component.
  if (!made) made = engine.CreateObject(kTemplateName)->AddComponent<SoundControl>();
  g_instance = made;

  if (engine::Application* app = engine::Application::CurrentOrNull()) {
    app->SetTargetFrameRate(60);
    app->SetScreenNeverSleeps(true);
  }
  // The handler looks the instance up when called instead of holding the pointer, so it does
  // nothing once the instance is gone.
  core::ValueControl::SetBgmChangedHandler([] {
    if (SoundControl* s = g_instance.Get()) s->SettinsChangeBGM();
  });
  // Kept across loads from the start, not only once it starts: a load in the
  // frame it was made must not take it.
  engine.DontDestroyOnLoad(made->GetGameObject());
  return *made;
}

void SoundControl::Start() { GetEngine().DontDestroyOnLoad(GetGameObject()); }

void SoundControl::OnDestroy() { Forget(); }

SoundControl::~SoundControl() { Forget(); }

void SoundControl::Forget() {
  // Runs from both OnDestroy and the destructor, so it has to bear repeating. An empty handle
  // counts too, as the object may no longer resolve during its own destruction; another live
  // instance keeps its handle and handler.
  if (g_instance.Get() == this || !g_instance) {
    g_instance.Reset();
    core::ValueControl::SetBgmChangedHandler({});
  }
}

void SoundControl::PlayOneShot(const std::string& name) {
  if (!core::ValueControl::SettingsIsPlaySound()) return;
  if (!g_player || !g_player->HasEffect(name)) {
    engine::Log::Warning("没有找到音效:" + name);
    return;
  }
  g_player->PlayEffect(name);
}

void SoundControl::PlayBGM(const std::string& name) {
  sceneTrack_ = name;
  if (!core::ValueControl::SettingsIsPlayBGM()) return;
  if (!g_player || !g_player->HasMusic(name)) {
    engine::Log::Warning("没有找到背景音乐:" + name);
    return;
  }
  g_player->PlayMusic(name);
}

void SoundControl::PauseBGM() {
  if (g_player) g_player->PauseMusic();
}

void SoundControl::SettinsChangeBGM() {
  if (!core::ValueControl::SettingsIsPlayBGM()) {
    if (g_player) g_player->StopMusic();
    return;
  }
  // Back on: the music of the scene the player is in, not whatever clip comes first.
  if (!sceneTrack_.empty()) {
    PlayBGM(sceneTrack_);
  } else if (!bgms.empty()) {
    // This also records the clip as the scene's track, so the next switch-on takes the branch
    // above.
    PlayBGM(bgms.front());
  }
}

}  // namespace siege::shell
