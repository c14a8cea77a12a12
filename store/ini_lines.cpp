/*
 * Splits a byte stream into INI lines with a state machine fed one byte at a time. The first bytes
 * are held back until it is clear whether they are a byte-order mark; after that each byte moves
 * the phase on and fills the name or the value. The end of a line reports a complete header or
 * entry to the visitor and resets the phase. finish() must follow the last feed, or a last line
 * without a line end goes unreported.
 */
#include "store/ini_lines.h"

#include <algorithm>

namespace trastes {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool is_utf16_mark(std::string_view first_two) {
  return first_two == "\xFF\xFE" || first_two == "\xFE\xFF";
}

}  // namespace

void IniLineScanner::Field::start(std::uint64_t at) {
  text.clear();
  blanks.clear();
  too_long = false;
  any = false;
  begin = at;
  end = at;
}

void IniLineScanner::Field::add(char c, std::uint64_t at) {
  if (is_blank(c)) {
    // Trailing blanks are trimmed however many there are; only a byte after them counts.
    if (any && !too_long && blanks.size() <= kMaxField) blanks += c;
    return;
  }
  if (!any) {
    any = true;
    begin = at;
  }
  // Moves on even when the field is too long, so value_end covers the whole value and a write
  // replaces all of it.
  end = at + 1;
  if (too_long) return;
  if (text.size() + blanks.size() + 1 > kMaxField) {
    too_long = true;
    return;
  }
  text += blanks;
  text += c;
  blanks.clear();
}

void IniLineScanner::feed(std::string_view bytes) {
  for (const char c : bytes) byte(c);
}

void IniLineScanner::feed_zeros(std::uint64_t count) {
  // Past a field's limit more zeros change nothing but where the line, and a value, ends.
  const std::uint64_t walked = std::min<std::uint64_t>(count, kMaxField + 2);
  for (std::uint64_t i = 0; i < walked; ++i) byte('\0');
  if (count == walked) return;
  offset_ += count - walked;
  if (phase_ == Phase::kValue) value_.end = offset_;
}

void IniLineScanner::byte(char c) {
  if (prefix_done_) {
    process(c);
    return;
  }
  prefix_ += c;
  const bool utf8_mark_so_far =
      prefix_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(prefix_);
  const bool utf16_mark_so_far = prefix_.size() < 2 && (c == '\xFF' || c == '\xFE');
  if (utf8_mark_so_far || utf16_mark_so_far) return;
  // A UTF-16 mark is only flagged. The bytes are still scanned as text, so callers must ask
  // utf16() before using what was reported.
  utf16_ = is_utf16_mark(std::string_view(prefix_).substr(0, 2));
  prefix_done_ = true;
  if (prefix_ == kByteOrderMark) {
    offset_ += prefix_.size();
    line_begin_ = offset_;  // the mark is no line of its own
  } else {
    for (const char p : prefix_) process(p);
  }
  prefix_.clear();
}

void IniLineScanner::process(char c) {
  const std::uint64_t at = offset_;
  if (pending_cr_) {
    pending_cr_ = false;
    if (c == '\n') {
      note_line_end("\r\n");
      ++offset_;
      end_line(offset_, true);
      return;
    }
    note_line_end("\r");
    // After a lone CR this byte already belongs to the next line, so the old line ends at its
    // offset and the byte is then handled below. In "a=1\rb" the next line starts at 4.
    end_line(at, true);
  }
  ++offset_;
  if (c == '\n') {
    note_line_end("\n");
    end_line(offset_, true);
    return;
  }
  if (c == '\r') {
    // A CR ends the line either way; whether an LF follows is known with the next byte.
    pending_cr_ = true;
    return;
  }
  switch (phase_) {
    case Phase::kLineStart:
      if (is_blank(c)) break;
      if (c == ';' || c == '#' || c == '=') {
        phase_ = Phase::kSkip;
      } else if (c == '[') {
        phase_ = Phase::kHeaderName;
        name_.start(offset_);
      } else {
        phase_ = Phase::kKey;
        name_.start(at);
        name_.add(c, at);
      }
      break;
    case Phase::kHeaderName:
      if (c == ']') {
        phase_ = Phase::kHeaderRest;
      } else {
        name_.add(c, at);
      }
      break;
    case Phase::kKey:
      if (c == '=') {
        phase_ = Phase::kValue;
        value_.start(offset_);
      } else {
        name_.add(c, at);
      }
      break;
    case Phase::kValue:
      value_.add(c, at);
      break;
    case Phase::kSkip:
    case Phase::kHeaderRest:
      break;
  }
}

void IniLineScanner::note_line_end(std::string_view end) {
  if (line_end_.empty()) line_end_ = end;
}

void IniLineScanner::end_line(std::uint64_t next, bool has_line_end) {
  // Lines that stop in another phase, such as "[1" without ']' or "abc" without '=', are not
  // reported, so they do not close the section they stand in.
  if (phase_ == Phase::kHeaderRest || phase_ == Phase::kValue) {
    IniLine line;
    line.kind = phase_ == Phase::kHeaderRest ? IniLine::Kind::kHeader : IniLine::Kind::kEntry;
    line.name = name_.text;
    line.name_too_long = name_.too_long;
    if (line.kind == IniLine::Kind::kEntry) {
      line.value = value_.text;
      line.value_too_long = value_.too_long;
      line.value_begin = value_.begin;
      line.value_end = value_.end;
    }
    line.next = next;
    line.has_line_end = has_line_end;
    visit_(line);
  }
  phase_ = Phase::kLineStart;
  line_begin_ = next;
  ended_with_line_end_ = has_line_end;
}

void IniLineScanner::finish() {
  if (!prefix_done_) {
    prefix_done_ = true;
    // A file that ends while a mark is still possible, such as the single byte EF, has its bytes
    // waiting in prefix_; they are processed as ordinary text.
    for (const char p : prefix_) process(p);
    prefix_.clear();
  }
  if (pending_cr_) {
    pending_cr_ = false;
    note_line_end("\r");
    end_line(offset_, true);
  } else if (offset_ > line_begin_) {
    end_line(offset_, false);
  }
}

}  // namespace trastes
