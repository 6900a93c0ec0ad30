#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ExitApp.h"
#include "shell/ExitCheck.h"
#include "shell/ExitCheckJingjie.h"
#include "shell/ShellFixture.h"

using namespace siege;
using siege::shell::testing::ShellFixture;

namespace {

class ExitAppTest : public ShellFixture {
 protected:
  ExitAppTest() {
    engine::GameObject::Create("ExitApp")->AddComponent<shell::ExitApp>();
    Frame();  // started
    // Paused, as under an ad or a menu: the window must still close.
    world->Time().SetTimeScale(0);
  }

  // Presses back at each listed real second (frames of 1/60 s in between);
  // returns the second at which the app quit, or -1.
  double Press(const std::vector<double>& seconds) {
    double now = 0;
    for (double at : seconds) {
      while (now + 1e-9 < at) {
        Frame();
        now += 1.0 / 60.0;
      }
      PressBack();
      Frame();
      if (app->QuitRequested()) return at;
      now += 1.0 / 60.0;
    }
    return -1;
  }

  // Lets any open window close and starts a fresh application.
  void Reset() {
    Frames(3 * 60);
    app.reset();
    app = std::make_unique<engine::Application>(true);
  }

  engine::GameObject* Popup(bool jingjie) {
    engine::GameObject* o = engine::GameObject::Create("Popup");
    if (jingjie) {
      o->AddComponent<shell::ExitCheckJingjie>();
    } else {
      o->AddComponent<shell::ExitCheck>();
    }
    return o;
  }
};

TEST_F(ExitAppTest, SecondPressWithinTwoRealSecondsQuitsWhilePaused) {
  struct Case {
    const char* name;
    std::vector<double> presses;
    double quitsAt;
  };
  const Case cases[] = {
      {"once", {0}, -1},
      {"again after 1 s", {0, 1}, 1},
      {"again after 3 s arms anew", {0, 3}, -1},
      {"after 3 s, then within 2 s", {0, 3, 4.5}, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    EXPECT_DOUBLE_EQ(Press(c.presses), c.quitsAt);
  }
}

TEST_F(ExitAppTest, APopupGuardSuspendsTheBackKey) {
  for (bool jingjie : {false, true}) {
    SCOPED_TRACE(jingjie ? "ExitCheckJingjie" : "ExitCheck");
    engine::GameObject* popup = Popup(jingjie);
    Frame();
    EXPECT_TRUE(shell::ExitApp::Instance()->ban);
    EXPECT_EQ(Press({0, 0.5, 1}), -1);
    popup->SetActive(false);
    EXPECT_FALSE(shell::ExitApp::Instance()->ban);
    // The first press after closing only arms the window.
    EXPECT_EQ(Press({0, 1}), 1);
    world->Destroy(popup);
    Reset();
  }
}

TEST_F(ExitAppTest, GuardsDoNotCountSoTheFirstClosedLiftsTheBan) {
  engine::GameObject* a = Popup(false);
  engine::GameObject* b = Popup(true);
  Frame();
  a->SetActive(false);
  EXPECT_FALSE(shell::ExitApp::Instance()->ban);
  EXPECT_EQ(Press({0, 1}), 1);
  (void)b;
}

}  // namespace
