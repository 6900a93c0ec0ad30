/*
 * Cleans a typed player name and decides whether it may be stored. Both store paths, Confirm for
 * the free change and ApplyPaidName after an ad, go through Check, which normalises the text and
 * compares it with the current name and the seed leaderboard. Normalising works on code points:
 * Decode reads them from UTF-8 and Encode writes them back. The name itself is held by
 * ArenaManager, while two flags in the store track the free change and the guide.
 */
#include "arena/ArenaChangeNameManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/detail/ArenaServices.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankData.h"

namespace siege::arena {

namespace {

// Lies above 0x10FFFF, the last Unicode code point, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point at text[at] and its length in bytes; kInvalid (length 1)
// for a byte that does not start a well-formed UTF-8 sequence.
std::pair<char32_t, size_t> Decode(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  // min is the smallest code point that needs this length. The bytes E2 82 AC start with cp 2,
  // then give 0x82 and 0x20AC, which is above min 0x800 and accepted.
  char32_t cp = 0, min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return {kInvalid, 1};
  }
  if (at + length > text.size()) return {kInvalid, 1};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {kInvalid, 1};
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not text.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid, 1};
  return {cp, length};
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsSpace(char32_t cp) {
  return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200B) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000 || cp == 0xFEFF;
}

// Control characters, and the direction overrides that would turn the rows
// around them.
bool IsDropped(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

// Works on code points so that the cut to kMaxNameChars can't split a character. Running it on its
// own result changes nothing, which lets callers normalise again freely.
std::optional<std::string> ArenaChangeNameManager::NormaliseName(std::string_view text) {
  std::vector<char32_t> chars;
  for (size_t at = 0; at < text.size();) {
    const auto [cp, length] = Decode(text, at);
    at += length;
    // Spaces inside (tabs, line breaks) become plain spaces; the ends are trimmed below.
    if (cp != kInvalid && IsSpace(cp)) {
      chars.push_back(U' ');
      continue;
    }
    // Tabs and line breaks are control characters too, so the space test has to come first or the
    // words on either side would run together.
    if (cp == kInvalid || IsDropped(cp)) continue;
    chars.push_back(cp);
  }
  auto trim = [&] {
    while (!chars.empty() && chars.back() == U' ') chars.pop_back();
    const auto first = std::find_if(chars.begin(), chars.end(), [](char32_t c) { return c != U' '; });
    chars.erase(chars.begin(), first);
  };
  trim();
  if (chars.size() > kMaxNameChars) chars.resize(kMaxNameChars);
  // The cut can end on a space: 15 letters, a space and more text leave 16 characters, which this
  // second trim brings to 15.
  trim();
  if (chars.empty()) return std::nullopt;
  std::string out;
  for (char32_t cp : chars) Encode(cp, out);
  return out;
}

size_t ArenaChangeNameManager::CountChars(std::string_view text) {
  size_t count = 0;
  // Decode returns a length of at least 1, so the loop ends on broken text too.
  for (size_t at = 0; at < text.size(); ++count) at += Decode(text, at).second;
  return count;
}

ArenaChangeNameManager::Result ArenaChangeNameManager::Check(std::string_view typed) {
  // Starts as Refused, so the early returns only set a tip.
  Result result;
  std::optional<std::string> name = NormaliseName(typed);
  if (!name) {
    result.tip = TipEmpty;
    return result;
  }
  result.name = std::move(*name);
  if (result.name == ArenaManager::GetPlayerName()) {
    result.tip = TipUnchanged;
    return result;
  }
  // The seed rows, not the current board: a name that left the top stays taken.
  const auto& seed = battle::ExpeditionConfig::GetRankDatas();
  if (std::any_of(seed.begin(), seed.end(),
                  [&](const battle::RankData& r) { return r.name == result.name; })) {
    result.tip = TipTaken;
    return result;
  }
  result.outcome = Outcome::NeedsAd;
  return result;
}

ArenaChangeNameManager::Result ArenaChangeNameManager::Confirm(std::string_view typed) {
  Result result = Check(typed);
  // Once the free change is spent, a valid name goes back as NeedsAd with nothing stored.
  if (result.outcome == Outcome::Refused || !IsFirstChangeName()) return result;
  ArenaManager::SetPlayerName(result.name);
  SetIsFirstChangeName(false);
  result.outcome = Outcome::Changed;
  return result;
}

ArenaChangeNameManager::Result ArenaChangeNameManager::ApplyPaidName(std::string_view typed) {
  Result result = Check(typed);
  if (result.outcome == Outcome::Refused) return result;
  ArenaManager::SetPlayerName(result.name);
  result.outcome = Outcome::Changed;
  return result;
}

bool ArenaChangeNameManager::IsFirstChangeName() {
  // Stored the other way round: 0 or a missing key means the free change is still there, 1 that it
  // is used.
  return detail::Store().GetInt(IsFirstChangeNameKey, 0) == 0;
}

void ArenaChangeNameManager::SetIsFirstChangeName(bool value) {
  detail::Store().SetInt(IsFirstChangeNameKey, value ? 0 : 1);
}

bool ArenaChangeNameManager::IsFirstInputEnd() { return detail::Store().GetInt(IsFirstInputEndKey, 0) != 0; }

void ArenaChangeNameManager::SetIsFirstInputEnd(bool value) {
  detail::Store().SetInt(IsFirstInputEndKey, value ? 1 : 0);
}

void ArenaChangeNameManager::FirstChangeGuideEvent(std::string_view text) {
  if (!IsFirstChangeName()) return;
  const std::optional<std::string> name = NormaliseName(text);
  // Seed names are not looked up here, so a name that Confirm then refuses as taken still sets the
  // flag.
  if (name && *name != ArenaManager::GetPlayerName()) SetIsFirstInputEnd(true);
}

}  // namespace siege::arena
