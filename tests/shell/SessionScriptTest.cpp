/*
 * Tests the text scripts that play a session frame by frame, and the command line options that
 * start one. A script is parsed whole into commands ordered by frame, or refused with an error
 * that names the file and line. Pointer and key commands reach the game through InjectInput, which
 * must run before the input's BeginFrame for that frame. Other commands, such as clock jumps,
 * focus changes and screenshots, are asked for by frame number. The option tests pair argument
 * lists with the expected error or values, including when the bot plays and how a start time is
 * read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/WallClock.h"
#include "shell/AppOptions.h"
#include "shell/SessionScript.h"

using namespace siege;
using shell::ScriptCommand;
using shell::SessionScript;

namespace {

TEST(SessionScript, ParsesEveryCommandSkippingCommentsAndBlankLines) {
  const char* text =
      "# warm up\n"
      "\n"
      "10 tap 540 1485   # the play button\n"
      "  5 drag 100 200 300 400 4\n"
      "20 key escape\n"
      "21 key home\n"
      "30 screenshot out/home.png\n"
      "40 quit\n";
  SessionScript script;
  // Parse returns an error or nothing, so an empty result means that the script was accepted.
  ASSERT_FALSE(SessionScript::Parse(text, "s.txt", script).has_value());
  const auto& c = script.Commands();
  ASSERT_EQ(c.size(), 6u);
  // Ordered by frame, lines kept.
  EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Drag);
  // The drag was written after the tap, but its frame 5 comes before 10, so it moves to the front.
  EXPECT_EQ(c[0].frame, 5);
  // The line is the one in the text, with the comment and the blank line counted, so an error can
  // point at it even after sorting.
  EXPECT_EQ(c[0].line, 4);
  // The fifth argument of a drag is the number of frames it lasts, apart from the frame at which
  // it starts.
  EXPECT_EQ(c[0].frames, 4);
  EXPECT_FLOAT_EQ(c[0].to.y, 400);
  EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_FLOAT_EQ(c[1].from.x, 540);
  EXPECT_EQ(c[2].key, "escape");
  EXPECT_EQ(c[3].key, "home");
  EXPECT_EQ(c[4].file, "out/home.png");
  EXPECT_EQ(c[5].kind, ScriptCommand::Kind::Quit);
  EXPECT_EQ(script.LastFrame(), 40);
  EXPECT_TRUE(script.QuitsAt(40));
  EXPECT_EQ(script.ScreenshotsAt(30), std::vector<std::string>{"out/home.png"});
}

// The complaints show the order of the checks: a whole frame number first, then a known command,
// then its arguments. Points must lie on the 1080x1920 canvas, and "nan" is turned down although
// many number parsers take it. Commands that take free text treat trailing blanks as no text. A
// clock jump needs one sign and whole seconds, and a number far too large is an error instead of
// wrapping round.
TEST(SessionScript, BadLinesNameFileAndLine) {
  struct Case {
    const char* line;
    const char* complaint;
  };
  const Case cases[] = {
      {"x tap 1 2", "frame must be a whole number"},
      {"-1 tap 1 2", "frame must be a whole number"},
      {"1.5 quit", "frame must be a whole number"},
      {"7", "a command must follow the frame"},
      {"7 jump 1 2",
       "unknown command 'jump' (tap, tap-text, tap-name, type, drag, hold, key, clock, focus, rewarded-ad, "
       "popup, screenshot, dump, quit)"},
      {"7 tap 1", "'tap' takes 2 arguments, got 1"},
      {"7 tap 1 2 3", "'tap' takes 2 arguments, got 3"},
      {"7 tap a 2", "position is not a number"},
      {"7 tap 1081 2", "outside the 1080x1920 canvas"},
      {"7 tap 5 -1", "outside the 1080x1920 canvas"},
      {"7 tap nan 5", "position is not a number"},
      {"7 drag 1 2 3 4", "'drag' takes 5 arguments"},
      {"7 drag 1 2 3 4 0", "drag frames must be a whole number of at least 1"},
      {"7 drag 1 2 3 2000 5", "outside the 1080x1920 canvas"},
      {"7 hold 1 2", "'hold' takes 3 arguments, got 2"},
      {"7 hold 1 2 0", "hold frames must be a whole number of at least 1"},
      {"7 hold 1 2 x", "hold frames must be a whole number of at least 1"},
      {"7 hold 1 5000 3", "outside the 1080x1920 canvas"},
      {"7 key space", "unknown key 'space'"},
      {"7 focus", "'focus' takes 1 argument, got 0"},
      {"7 focus lost now", "'focus' takes 1 argument, got 2"},
      {"7 focus away", "unknown focus change 'away' (lost or gained)"},
      {"7 rewarded-ad  ", "'rewarded-ad' needs the placement"},
      {"7 popup ", "'popup' needs the name of a popup"},
      {"7 screenshot", "'screenshot' takes 1 argument, got 0"},
      {"7 quit now", "'quit' takes 0 arguments, got 1"},
      {"7 tap-text", "'tap-text' needs the text of a widget"},
      {"7 type   ", "'type' needs the text to type"},
      {"7 tap-text    ", "'tap-text' needs the text of a widget"},
      {"7 tap-name", "'tap-name' takes 1 argument, got 0"},
      {"7 dump", "'dump' takes 1 argument, got 0"},
      {"7 dump a.json b.json", "'dump' takes 1 argument, got 2"},
      {"7 clock 60", "clock needs +SECONDS or -SECONDS"},
      {"7 clock +", "clock needs +SECONDS or -SECONDS"},
      {"7 clock +-5", "clock needs +SECONDS or -SECONDS"},
      {"7 clock +1.5", "clock needs +SECONDS or -SECONDS"},
      {"7 clock +99999999999", "clock needs +SECONDS or -SECONDS"},
      {"7 clock", "'clock' takes 1 argument, got 0"},
      {"7 focus", "'focus' takes 1 argument, got 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SessionScript script;
    // The bad line stands third, between good ones. That fixes the reported line at 3, and the
    // good tap before it shows that earlier commands are discarded too.
    std::string text = "# header\n1 tap 10 10\n" + std::string(c.line) + "\n9 quit\n";
    auto error = SessionScript::Parse(text, "play.txt", script);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 3);
    // rfind with position 0 matches at the start only, so this tests a prefix.
    EXPECT_EQ(error->Text().rfind("play.txt:3: ", 0), 0u) << error->Text();
    // Compares a part of the message, which lets a case give just the words that matter to it.
    EXPECT_NE(error->message.find(c.complaint), std::string::npos) << error->message;
    EXPECT_TRUE(script.Commands().empty());  // nothing of a bad script is kept
  }
}

// Typing is what an on-screen keyboard gives the field in focus: the text with
// its inner spaces, then Enter to end the edit.
TEST(SessionScript, TypedTextAndTheEditKeysComeAtTheirFrame) {
  SessionScript script;
  // The two blanks after the name are trimmed, while the one inside it is typed.
  ASSERT_FALSE(SessionScript::Parse("3 type 赵 子龙  \n4 key backspace\n5 key enter\n", "t", script));
  engine::Input input;
  std::vector<std::string> typed;
  std::vector<bool> backspace, enter;
  // Injected input becomes visible with the BeginFrame that follows, so the order is inject,
  // begin, read. Running past the last command also shows that text and keys last for one frame.
  for (int frame = 0; frame < 7; ++frame) {
    script.InjectInput(frame, input);
    input.BeginFrame();
    typed.push_back(input.TextEntered());
    backspace.push_back(input.GetKeyDown(engine::Key::Backspace));
    enter.push_back(input.GetKeyDown(engine::Key::Enter));
  }
  EXPECT_EQ(typed, (std::vector<std::string>{"", "", "", "赵 子龙", "", "", ""}));
  EXPECT_EQ(backspace, (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_EQ(enter, (std::vector<bool>{false, false, false, false, false, true, false}));
}

// Jumps in the same frame are summed with their signs: 7200 - 200 = 7000 seconds. A frame without
// a jump gives 0.
TEST(SessionScript, ClockJumpsAddUpPerFrame) {
  SessionScript script;
  ASSERT_FALSE(SessionScript::Parse("5 clock +7200\n5 clock -200\n9 clock +86400\n", "c", script));
  EXPECT_EQ(script.ClockJumpAt(5), 7000);
  EXPECT_EQ(script.ClockJumpAt(9), 86400);
  EXPECT_EQ(script.ClockJumpAt(6), 0);
  EXPECT_EQ(script.LastFrame(), 9);
}

TEST(SessionScript, FocusChangesAndRewardedAdsComeAtTheirFrame) {
  SessionScript script;
  ASSERT_FALSE(SessionScript::Parse("4 focus lost\n4 focus gained\n9 focus lost\n", "f", script));
  // False stands for lost and true for gained. Both changes of frame 4 are kept, in the order of
  // the script, since a loss followed by a gain is not the same as no change.
  EXPECT_EQ(script.FocusChangesAt(4), (std::vector<bool>{false, true}));
  EXPECT_EQ(script.FocusChangesAt(9), std::vector<bool>{false});
  EXPECT_TRUE(script.FocusChangesAt(5).empty());
  EXPECT_EQ(script.LastFrame(), 9);
  ASSERT_FALSE(SessionScript::Parse("3 rewarded-ad 结束多倍奖励\n", "r", script));
  EXPECT_EQ(script.RewardedAdsAt(3), std::vector<std::string>{"结束多倍奖励"});
}

// A popup that cannot be shown ends the run for that frame, and the error points at its line.
TEST(SessionScript, PopupsOpenInScriptOrderUntilOneIsRefused) {
  SessionScript script;
  ASSERT_FALSE(
      SessionScript::Parse("3 popup 通行证奖励弹窗\n3 popup 没有\n3 popup RewardPopup\n", "p", script));
  std::vector<std::string> shown;
  // Stands in for the screen: it notes the names it is asked for and refuses one of them.
  auto show = [&shown](const std::string& name) {
    shown.push_back(name);
    return name != "没有";
  };
  // Frame 2 has no popups, so there is no error and nothing is asked for.
  EXPECT_FALSE(script.ShowPopups(2, show));
  const auto error = script.ShowPopups(3, show);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Text(), "p:2: no popup named '没有'");
  // RewardPopup is missing from the list because the refusal before it stopped the rest.
  EXPECT_EQ(shown, (std::vector<std::string>{"通行证奖励弹窗", "没有"}));
}

TEST(SessionScript, MissingFileIsAnError) {
  SessionScript script;
  // The error carries the path, so a mistyped file name can be seen in the message.
  auto error = SessionScript::Load("/nonexistent/siege/script.txt", script);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->Text().find("/nonexistent/siege/script.txt"), std::string::npos);
}

// A drag of 2 frames from frame 2 presses in frame 2, is halfway in frame 3 and lets go in frame
// 4. Halfway from (100, 100) to (300, 500) is (200, 300). The last frame holds two events, the
// second of them the release at the end point.
TEST(SessionScript, DragPressesMovesAndReleasesOverItsFrames) {
  SessionScript script;
  ASSERT_FALSE(SessionScript::Parse("2 drag 100 100 300 500 2\n", "d", script));
  engine::Input input;
  std::vector<std::vector<engine::PointerEvent>> seen;
  for (int frame = 0; frame < 6; ++frame) {
    script.InjectInput(frame, input);
    input.BeginFrame();
    seen.push_back(input.PointerEvents());
  }
  EXPECT_TRUE(seen[0].empty());
  // The sizes are asserted before indexing, because a missing event would otherwise be read past
  // the end of the vector.
  ASSERT_EQ(seen[2].size(), 1u);
  EXPECT_EQ(seen[2][0].phase, engine::PointerPhase::Down);
  ASSERT_EQ(seen[3].size(), 1u);
  EXPECT_EQ(seen[3][0].phase, engine::PointerPhase::Move);
  EXPECT_FLOAT_EQ(seen[3][0].position.x, 200);
  EXPECT_FLOAT_EQ(seen[3][0].position.y, 300);
  ASSERT_EQ(seen[4].size(), 2u);
  EXPECT_EQ(seen[4][1].phase, engine::PointerPhase::Up);
  EXPECT_FLOAT_EQ(seen[4][1].position.y, 500);
  EXPECT_TRUE(seen[5].empty());
  // The start frame plus the length, 2 + 2, so a session that runs up to LastFrame includes the
  // release.
  EXPECT_EQ(script.LastFrame(), 4);
}

// A long press: down at its frame, held in place, up FRAMES frames later.
TEST(SessionScript, HoldPressesStaysAndReleasesAfterItsFrames) {
  SessionScript script;
  ASSERT_FALSE(SessionScript::Parse("2 hold 300 1700 42\n", "h", script));
  ASSERT_EQ(script.Commands().size(), 1u);
  EXPECT_EQ(script.Commands()[0].kind, ScriptCommand::Kind::Hold);
  // 2 + 42: the release belongs to the script's length.
  EXPECT_EQ(script.LastFrame(), 44);
  engine::Input input;
  for (int frame = 0; frame < 50; ++frame) {
    SCOPED_TRACE(frame);
    script.InjectInput(frame, input);
    input.BeginFrame();
    // Held from frame 2 to frame 43. In frame 44 the button already reads as up, and that is also
    // the one frame that reports the release.
    const bool held = frame >= 2 && frame < 44;
    EXPECT_EQ(input.GetMouseButton(0), held);
    EXPECT_EQ(input.GetMouseButtonDown(0), frame == 2);
    EXPECT_EQ(input.GetMouseButtonUp(0), frame == 44);
    if (frame == 2 || frame == 44) {
      ASSERT_EQ(input.PointerEvents().size(), 1u);
      EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.x, 300);
      EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.y, 1700);
    } else {
      // Between press and release no events come at all; a held finger shows in the button state
      // alone.
      EXPECT_TRUE(input.PointerEvents().empty());
    }
  }
}

TEST(SessionScript, TapTextTapsWhereTheLabelIsAndNamesItsLineWhenItIsNot) {
  SessionScript script;
  // The text runs from the first to the last character that is not blank, without the trailing
  // comment, so "第 3 关" keeps its inner spaces.
  ASSERT_FALSE(SessionScript::Parse(
      "# labels\n3 tap-text  第 3 关  # a comment\n5 tap-text 出征\n6 dump out/ui.json\n", "labels.txt",
      script));
  ASSERT_EQ(script.Commands().size(), 3u);
  EXPECT_EQ(script.Commands()[0].kind, ScriptCommand::Kind::TapText);
  EXPECT_EQ(script.Commands()[0].text, "第 3 关") << "spaces inside the text are kept";
  EXPECT_EQ(script.DumpsAt(6), std::vector<std::string>{"out/ui.json"});
  EXPECT_TRUE(script.DumpsAt(5).empty());
  EXPECT_EQ(script.LastFrame(), 6);

  std::vector<std::string> asked;
  // Plays the part of the screen. It notes what it is asked for and knows where one label is, so
  // the second tap-text has to miss.
  SessionScript::TextFinder find = [&](const std::string& text) -> std::optional<engine::Vec2> {
    asked.push_back(text);
    if (text == "第 3 关") return engine::Vec2{540, 400};
    return std::nullopt;
  };
  engine::Input input;
  EXPECT_FALSE(script.InjectInput(2, input, find).has_value());
  EXPECT_TRUE(asked.empty()) << "only in its own frame";
  EXPECT_FALSE(script.InjectInput(3, input, find).has_value());
  input.BeginFrame();
  // A tap is pressed and released within one frame, so both of its events are there after a single
  // BeginFrame.
  ASSERT_EQ(input.PointerEvents().size(), 2u);
  EXPECT_EQ(input.PointerEvents()[0].phase, engine::PointerPhase::Down);
  EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.x, 540);
  EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.y, 400);
  auto missing = script.InjectInput(5, input, find);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->Text(), "labels.txt:3: tap-text: no visible widget shows the text '出征'");
  input.BeginFrame();
  EXPECT_TRUE(input.PointerEvents().empty()) << "nothing is tapped for a label that is not there";
  // Without a screen to look at, every tap-text misses.
  EXPECT_TRUE(script.InjectInput(3, input).has_value());
}

// InjectInput takes two finders, first by text and then by name. The test passes them one way and
// then swapped: with the right finder in the wrong place the tap must fail, so the two lookups
// cannot be mixed up.
TEST(SessionScript, TapNameTapsTheNamedWidgetAndNamesItsLineWhenItIsNotThere) {
  SessionScript script;
  ASSERT_FALSE(SessionScript::Parse("4 tap-name ClickThrough\n", "hole.txt", script));
  SessionScript::TextFinder none = [](const std::string&) { return std::optional<engine::Vec2>(); };
  SessionScript::TextFinder hole = [](const std::string& name) {
    return name == "ClickThrough" ? std::optional<engine::Vec2>(engine::Vec2{300, 1800}) : std::nullopt;
  };
  engine::Input input;
  EXPECT_FALSE(script.InjectInput(4, input, none, hole).has_value()) << "names are looked up by name";
  input.BeginFrame();
  ASSERT_EQ(input.PointerEvents().size(), 2u);
  EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.y, 1800);
  auto missing = script.InjectInput(4, input, hole, none);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->Text(), "hole.txt:1: tap-name: no visible widget is named 'ClickThrough'");
}

TEST(AppOptions, ParsesGoodAndRejectsBadArguments) {
  struct Case {
    std::vector<std::string> args;
    // An empty string asks for no error at all; anything else has to appear somewhere in the
    // message.
    const char* error;  // "" when fine
  };
  // Asking for help does not stop the parsing, so a bad option after it is still reported. A
  // headless run needs frames or a script, since one of them has to end it. Of the ways to choose
  // a battle, level cannot be joined with branch level or arena. A start time needs its offset and
  // a day that exists, which 30 February is not.
  const Case cases[] = {
      {{}, ""},
      {{"--headless", "--frames", "150", "--screenshot", "a.png"}, ""},
      {{"--headless", "--script", "s.txt"}, ""},
      {{"--level", "12", "--data-dir", "d", "--assets", "a"}, ""},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--headless"}, "--headless needs --frames N or --script FILE"},
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "0"}, "--frames needs a whole number above 0"},
      {{"--frames", "12x"}, "--frames needs a whole number above 0"},
      {{"--level", "-3"}, "--level needs a whole number above 0"},
      {{"--branch-level", "4"}, ""},
      {{"--branch-level", "x"}, "--branch-level needs a whole number above 0"},
      {{"--level", "3", "--branch-level", "4"}, "--level and --branch-level cannot go together"},
      {{"--screenshot"}, "--screenshot needs a file"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"--dump-ui", "ui.json", "--headless", "--frames", "3"}, ""},
      {{"--dump-ui"}, "--dump-ui needs a file"},
      {{"--now"}, "--now needs a time"},
      {{"--now", "2026-12-26T10:00:00"}, "--now needs an ISO 8601 time with its offset"},
      {{"--now", "2026-02-30T10:00:00+08:00"}, "--now needs an ISO 8601 time with its offset"},
      {{"--now", "tomorrow"}, "--now needs an ISO 8601 time with its offset"},
      {{"--arena", "2"}, ""},
      {{"--arena", "3"}, "--arena needs 1 or 2 opponents, not '3'"},
      {{"--arena"}, "--arena needs a number of opponents"},
      {{"--arena", "1", "--level", "4"}, "--level and --arena cannot be combined"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::string error;
    shell::AppOptions o = shell::AppOptions::Parse(c.args, error);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    (void)o;
  }
  std::string error;
  // The cases above look at errors; this one checks that accepted values arrive in their fields.
  shell::AppOptions o = shell::AppOptions::Parse({"--headless", "--frames", "150", "--level", "3"}, error);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 150);
  EXPECT_EQ(o.level, 3);
}

// Nobody plays a headless level without a script, so the bot does.
TEST(AppOptions, NowReadsTheMomentAndItsZone) {
  struct Case {
    const char* text;
    int64_t unix;
    int32_t offset;
  };
  // The first three are the same moment written in three zones: 10:00 at +08:00, 02:00 in UTC, and
  // 21:00 the evening before at -0500, where the colon may be left out. The last one is a second
  // before 1970, so -1 is a valid time and cannot be used to mean that none was given.
  const Case cases[] = {
      {"2026-12-26T10:00:00+08:00", 1798250400, 28800},  // 02:00 UTC
      {"2026-12-26T02:00:00Z", 1798250400, 0},
      {"2026-12-25T21:00-0500", 1798250400, -18000},
      {"2024-02-29T00:00:00+08:00", 1709136000, 28800},  // a leap day
      {"1969-12-31T23:59:59Z", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    shell::AppOptions o = shell::AppOptions::Parse({"--now", c.text}, error);
    // Checked first, because the numbers below mean nothing when the time was refused.
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.nowUnixSeconds, c.unix);
    EXPECT_EQ(o.nowOffsetSeconds, c.offset);
  }
  // In turn: a leap day in a year without one, hour 24, a character left over at the end, a blank
  // in place of the T, and an offset of 15 hours.
  for (const char* bad : {"2023-02-29T00:00:00Z", "2026-12-26T24:00:00Z", "2026-12-26T10:00:00+08:00x",
                          "2026-12-26 10:00:00Z", "2026-12-26T10:00:00+15:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine::ParseIsoTime(bad).has_value());
  }
}

// The bot plays when --bot asks for it, or when a headless run goes straight into a level, branch
// level or arena without a script. With a script the script plays, and a headless run that names
// no battle gives the bot nothing to do.
TEST(AppOptions, BotPlaysOnlyWhenAskedOrInAHeadlessLevelRunWithoutAScript) {
  struct Case {
    std::vector<std::string> args;
    bool bot;
  };
  const Case cases[] = {
      {{"--headless", "--level", "1", "--frames", "600"}, true},
      {{"--headless", "--level", "1", "--script", "s.txt"}, false},
      {{"--headless", "--branch-level", "2", "--frames", "600"}, true},
      {{"--headless", "--frames", "600"}, false},
      {{"--level", "1"}, false},
      {{"--level", "1", "--bot"}, true},
      {{"--headless", "--arena", "1", "--frames", "600"}, true},
      {{"--headless", "--arena", "1", "--script", "s.txt"}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    shell::AppOptions o = shell::AppOptions::Parse(c.args, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.bot, c.bot) << c.args.size() << " arguments, first " << c.args[0];
  }
}

}  // namespace
