#include "formats/org_reader.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/error_condition.h"
#include "formats/heading_text.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "OrgReader.nextHeading";
constexpr std::string_view ZeroWidthSpace = "\u200b";
constexpr int TabWidth = 8;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithFolded(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         equalsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// The column the text of `line` starts in after its indent, and that text.
int indentOf(std::string_view line, std::string_view& rest) {
  int column = 0;
  size_t i = 0;
  for (; i < line.size() && isBlank(line[i]); ++i) {
    column = line[i] == '\t' ? (column / TabWidth + 1) * TabWidth : column + 1;
  }
  rest = line.substr(i);
  return column;
}

// The length of a plain list item's bullet at the start of `text` ("-", "+", "12." or "3)")
// when a blank or the end of the line follows it, else 0.
size_t bulletLength(std::string_view text) {
  size_t n = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    n = 1;
  } else {
    while (n < text.size() && isDigit(text[n])) ++n;
    if (n == 0 || n >= text.size() || (text[n] != '.' && text[n] != ')')) return 0;
    ++n;
  }
  return n == text.size() || isBlank(text[n]) ? n : 0;
}

// A drawer's first line, ":NAME:" alone.
bool opensDrawer(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.size() < 3 || text.front() != ':' || text.back() != ':') return false;
  for (char c : text.substr(1, text.size() - 2)) {
    if (!(isDigit(c) || (asciiUpper(c) >= 'A' && asciiUpper(c) <= 'Z') || c == '_' || c == '-')) {
      return false;
    }
  }
  return true;
}

// The bytes of a text that markup is looked for in: more than the longest text a heading keeps
// (254 characters of up to 3 bytes, each behind an escape of 3), so that it never cuts one.
constexpr size_t MarkupBytes = 4096;

bool isEmphasisPre(char c) {
  return isBlank(c) || std::string_view("-('\"{").find(c) != std::string_view::npos;
}

bool isEmphasisPost(char c) {
  return isBlank(c) || std::string_view("-.,:!?;'\")}[\\").find(c) != std::string_view::npos;
}

bool isEmphasisMarker(char c) {
  return std::string_view("*/_=~+").find(c) != std::string_view::npos;
}

}  // namespace

bool opensEmphasis(std::string_view text, size_t i) {
  return isEmphasisMarker(text[i]) && (i == 0 || isEmphasisPre(text[i - 1])) &&
         i + 1 < text.size() && !isBlank(text[i + 1]);
}

namespace {

bool isRule(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text.size() >= 5 && text.find_first_not_of('-') == std::string_view::npos;
}

// What a reader sees of an Org text: a link [[target][description]] is its description, a link
// [[target]] its target; emphasis (*bold*, /italic/, _underlined_, +struck+, =verbatim=, ~code~)
// is its text without the markers, the markers standing as Org has them (the opening one at the
// start or after a blank or one of -('"{, before a character that is no blank; the closing one
// after such a character, before the end, a blank or one of -.,:!?;'")}[\); a zero-width space,
// Org's escape, is nothing. Past the first bytes that a heading's text can come from, nothing is
// looked at.
std::string visibleText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), MarkupBytes));
  std::string out;
  out.reserve(text.size());
  std::vector<bool> closing(text.size(), false);  // markers of emphasis found open
  for (size_t i = 0; i < text.size();) {
    if (closing[i]) {
      ++i;
      continue;
    }
    if (text.substr(i, 2) == "[[") {
      const size_t end = text.find("]]", i + 2);
      if (end != std::string_view::npos) {
        const std::string_view inside = text.substr(i + 2, end - i - 2);
        const size_t split = inside.find("][");
        out += split == std::string_view::npos ? inside : inside.substr(split + 2);
        i = end + 2;
        continue;
      }
    }
    if (text.substr(i, ZeroWidthSpace.size()) == ZeroWidthSpace) {
      i += ZeroWidthSpace.size();
      continue;
    }
    const char c = text[i];
    if (opensEmphasis(text, i)) {
      size_t j = i + 2;
      while (j < text.size() && !(text[j] == c && !isBlank(text[j - 1]) && !closing[j] &&
                                  (j + 1 == text.size() || isEmphasisPost(text[j + 1])))) {
        ++j;
      }
      if (j < text.size()) {
        if (c == '=' || c == '~') {
          out.append(text.substr(i + 1, j - i - 1));  // verbatim: no markup inside
          i = j + 1;
        } else {
          closing[j] = true;
          ++i;
        }
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace

OrgReader::OrgReader(std::unique_ptr<InputFile> file, ReadNotes& notes)
    : lines_(std::move(file), ReadOperation), notes_(notes) {}

bool OrgReader::nextHeading(HeadingRecord& heading) {
  while (ready_.empty()) {
    std::string_view line;
    if (!lines_.next(line)) {
      flush();
      if (ready_.empty()) return false;
      break;
    }
    readLine(line);
  }
  // Into the storage `heading` has: the layout may read past a text within it.
  heading.level = ready_.front().level;
  heading.text.assign(ready_.front().text);
  ready_.pop_front();
  return true;
}

void OrgReader::add(int level, std::string_view text, int64_t line) {
  if (level > MaxFormatLevel) {
    throw ErrorCondition(cond::IllegalFunctionCall, ReadOperation, line, "a level past 99");
  }
  HeadingRecord heading;
  heading.level = static_cast<int16_t>(level);
  appendHeadingText(visibleText(text), heading.text, notes_);
  limitHeadingText(heading.text, notes_);
  ready_.push_back(std::move(heading));
}

void OrgReader::flush() {
  if (pending_ == Pending::None) return;
  pending_ = Pending::None;
  add(pendingLevel_, pendingText_, pendingLine_);
}

void OrgReader::readLine(std::string_view line) {
  const int64_t number = lines_.lineNumber();
  std::string_view text;
  const int indent = indentOf(line, text);
  if (inBlock_) {
    inBlock_ = !startsWithFolded(text, "#+END_");
    return;
  }
  if (inDrawer_) {
    inDrawer_ = !startsWithFolded(text, ":END:");
    return;
  }
  if (text.empty()) {
    flush();
    return;
  }

  size_t stars = 0;
  while (stars < line.size() && line[stars] == '*') ++stars;
  if (stars > 0 && stars < line.size() && line[stars] == ' ') {
    flush();
    items_.clear();
    headline_ = static_cast<int>(std::min<size_t>(stars, MaxFormatLevel + 1));
    add(headline_, line.substr(stars + 1), number);
    return;
  }

  if (startsWithFolded(text, "#+TITLE:")) {
    flush();
    std::string_view title = text.substr(8);
    while (!title.empty() && isBlank(title.front())) title.remove_prefix(1);
    add(0, title, number);
    return;
  }
  if (text.substr(0, 2) == "#+" || text == "#" || text.substr(0, 2) == "# " ||
      text.front() == '|' || text == ":" || text.substr(0, 2) == ": " || isRule(text)) {
    flush();
    inBlock_ = startsWithFolded(text, "#+BEGIN");
    return;
  }
  if (opensDrawer(text)) {
    flush();
    inDrawer_ = true;
    return;
  }

  if (const size_t bullet = bulletLength(text); bullet > 0) {
    flush();
    while (!items_.empty() && items_.back() >= indent) items_.pop_back();
    pending_ = Pending::Item;
    pendingLevel_ = headline_ + static_cast<int>(items_.size()) + 1;
    pendingIndent_ = indent;
    pendingLine_ = number;
    items_.push_back(indent);
    const std::string_view after = text.substr(bullet);
    pendingText_.assign(after.empty() ? after : after.substr(1));
    return;
  }

  if ((pending_ == Pending::Item && indent > pendingIndent_) || pending_ == Pending::Paragraph) {
    pendingText_ += ' ';
    pendingText_ += text;
    return;
  }
  flush();
  while (!items_.empty() && items_.back() >= indent) items_.pop_back();
  pending_ = Pending::Paragraph;
  pendingLevel_ = 0;
  pendingLine_ = number;
  pendingText_.assign(text);
}

}  // namespace morvel
