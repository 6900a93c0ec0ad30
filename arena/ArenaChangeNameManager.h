#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace siege::arena {

// The rules of the rename popup "竞技场改名弹窗" (its screen draws and wires
// them): the first change is free, later ones cost a watched ad. A name is
// stored trimmed, capped at kMaxNameChars characters, and is plain text.
class ArenaChangeNameManager {
 public:
  static constexpr const char* PopupName = "竞技场改名弹窗";
  static constexpr const char* IsFirstChangeNameKey = "IsFirstChangeName";
  static constexpr const char* IsFirstInputEndKey = "IsFirstInputEnd";
  // Characters (code points), not bytes.
  static constexpr size_t kMaxNameChars = 16;

  static constexpr const char* TipEmpty = "名字不能为空";
  static constexpr const char* TipUnchanged = "名字未修改";
  static constexpr const char* TipTaken = "名字已存在";

  // Trims white space (ASCII, no-break and ideographic spaces) at both ends,
  // drops control characters and bytes that are not UTF-8, and cuts the rest
  // to kMaxNameChars code points. Nothing when no character is left.
  static std::optional<std::string> NormaliseName(std::string_view text);
  // Number of code points (an invalid byte counts as one).
  static size_t CountChars(std::string_view text);

  enum class Outcome {
    Changed,  // stored (the free change, or a paid one after its ad)
    NeedsAd,  // valid; store it with ApplyPaidName once the ad was watched
    Refused,  // tip says why; nothing changed
  };
  struct Result {
    Outcome outcome = Outcome::Refused;
    // The tip to show for a refusal, empty otherwise.
    std::string tip;
    // The name as it would be stored.
    std::string name;
  };
  // The confirm button: blank, unchanged, or a seed leaderboard name is
  // refused; the free change stores at once and is used up.
  static Result Confirm(std::string_view typed);
  // Stores a name after its ad was watched (checked again: the board or the
  // name may have changed meanwhile).
  static Result ApplyPaidName(std::string_view typed);

  // True while the free change has not been used.
  static bool IsFirstChangeName();
  static void SetIsFirstChangeName(bool value);
  // Set when the player has typed a new name during the free change (the
  // tutorial's rename step waits for it).
  static bool IsFirstInputEnd();
  static void SetIsFirstInputEnd(bool value);
  // The text field's end of editing during the free change.
  static void FirstChangeGuideEvent(std::string_view text);

 private:
  static Result Check(std::string_view typed);
};

}  // namespace siege::arena
