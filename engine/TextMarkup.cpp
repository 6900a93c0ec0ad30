/*
 * Turns label text into runs in two steps: every character is first stored with its own colour,
 * bold and strike, then Merge joins neighbours that look alike. The detour through single
 * characters lets a strike mark change a character already stored. Parse holds the open tags on a
 * stack and reads the current style from it for each stretch between tags. Decoding and encoding
 * go through the utf8 helpers.
 */
#include "engine/TextMarkup.h"

#include <vector>

namespace siege::engine {

namespace utf8 {

// Needs i < s.size(), as the first byte is read unchecked. It moves i by at least one, which is
// what ends the callers' loops.
char32_t Next(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The leading bits give the number of following bytes; a stray continuation byte or 0xF8 and
  // above gives -1.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra <= 0) {
    ++i;
    return extra == 0 ? char32_t(c) : 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07. For C3 A9, 3 is shifted left by 6
  // and joined with 0x29, giving U+00E9.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // Only the lead byte is used up on failure, so C3 41 gives U+FFFD and then "A".
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
  return out;
}

// The ranges also hold CJK punctuation and full-width forms, so line breaking has to test
// punctuation before this.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

}  // namespace utf8

namespace {

constexpr char32_t kStrike = 0x0336;

struct Styled {
  char32_t cp;
  std::optional<Color> color;
  bool bold;
  bool strike;
};

// The list carries over between calls, so a strike mark just after a tag still strikes the
// character before that tag.
void AddText(std::vector<Styled>& out, std::string_view text, const std::optional<Color>& color, bool bold) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = utf8::Next(text, i);
    if (cp == kStrike) {
      // Strikes the character before it; a leading one has nothing to strike.
      if (!out.empty()) out.back().strike = true;
      continue;
    }
    out.push_back({cp, color, bold, false});
  }
}

// Tags that change nothing leave no trace: "a<b></b>b" becomes a single run.
std::vector<TextRun> Merge(const std::vector<Styled>& chars) {
  std::vector<TextRun> runs;
  for (const Styled& c : chars) {
    if (runs.empty() || runs.back().color != c.color || runs.back().bold != c.bold ||
        runs.back().strike != c.strike) {
      runs.push_back({"", c.color, c.bold, c.strike});
    }
    utf8::Append(runs.back().text, c.cp);
  }
  return runs;
}

}  // namespace

std::vector<TextRun> TextMarkup::Parse(std::string_view text) {
  struct Open {
    bool isColor;
    std::optional<Color> color;
  };
  std::vector<Open> stack;
  std::vector<Styled> chars;
  // The innermost colour wins, and an open bold tag above it on the stack is passed over.
  auto currentColor = [&]() -> std::optional<Color> {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->isColor) return it->color;
    return std::nullopt;
  };
  auto bold = [&] {
    for (const Open& o : stack)
      if (!o.isColor) return true;
    return false;
  };
  // Tags may close out of order: in "<b><color=#FF0000>x</b>y" the bold entry is removed from
  // under the colour, so "y" is red but not bold.
  auto closeInnermost = [&](bool isColor) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (it->isColor == isColor) {
        // A reverse iterator's base() points one element further on, hence the step before
        // converting.
        stack.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, end - i - 1);
        bool handled = false;
        if (tag == "b") {
          stack.push_back({false, std::nullopt});
          handled = true;
        } else if (tag == "/b") {
          handled = closeInnermost(false);
        } else if (tag == "/color") {
          handled = closeInnermost(true);
        } else if (tag.starts_with("color=")) {
          std::string_view value = tag.substr(6);
          // The size test keeps a lone quote from counting as both the opening and the closing
          // one.
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
              value.back() == value.front())
            value = value.substr(1, value.size() - 2);
          if (auto c = Color::FromHex(value); c && value.starts_with('#')) {
            stack.push_back({true, c});
            handled = true;
          }
        }
        if (handled) {
          i = end + 1;
          continue;
        }
      }
    }
    // Searching from i + 1 takes a "<" that was not handled as text and guarantees progress. The
    // pieces have the same style, so Merge joins them again.
    size_t next = text.find('<', i + 1);
    if (next == std::string_view::npos) next = text.size();
    AddText(chars, text.substr(i, next - i), currentColor(), bold());
    i = next;
  }
  return Merge(chars);
}

std::vector<TextRun> TextMarkup::Plain(std::string_view text) {
  std::vector<Styled> chars;
  AddText(chars, text, std::nullopt, false);
  return Merge(chars);
}

// Going through Parse also drops strike marks and keeps tags that were not understood.
std::string TextMarkup::StripTags(std::string_view text) {
  std::string out;
  for (const TextRun& r : Parse(text)) out += r.text;
  return out;
}

}  // namespace siege::engine
