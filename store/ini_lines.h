#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace trastes {

/// One line of an INI file that matters to a reader: a "[name]" header or a "key=value" entry.
/// Its views are valid only while the line is being visited.
struct IniLine {
  enum class Kind { kHeader, kEntry };
  Kind kind = Kind::kHeader;
  std::string_view name;          ///< a header's section name or an entry's key, trimmed of blanks
  std::string_view value;         ///< an entry's value, trimmed of blanks
  bool name_too_long = false;     ///< the name ran past IniLineScanner::kMaxField bytes
  bool value_too_long = false;    ///< the value ran past IniLineScanner::kMaxField bytes
  std::uint64_t value_begin = 0;  ///< file offset of the value's first byte
  std::uint64_t value_end = 0;    ///< file offset just past the value's last byte
  std::uint64_t next = 0;         ///< file offset of the following line
  bool has_line_end = false;      ///< false for a last line that ends with the file
};

/// Reads an INI file's bytes as they come, in pieces of any size, and tells of each header and
/// entry with its place in the file, holding no more than one name and one value at a time.
/// A line ends at LF, CRLF or a lone CR alike. Lines are "[name]" headers (whatever follows the
/// first ']' is ignored), "key=value" entries, comments starting with ';' or '#', and anything
/// else, which is ignored. A UTF-8 byte-order mark at the start is skipped.
class IniLineScanner {
 public:
  /// Names and values longer than this are nothing the game wrote: they are cut short and
  /// marked, so a line of gigabytes costs no memory.
  static constexpr std::size_t kMaxField = 4096;

  using Visit = std::function<void(const IniLine&)>;
  explicit IniLineScanner(Visit visit) : visit_(std::move(visit)) {}

  /// The next bytes of the file.
  void feed(std::string_view bytes);
  /// The next `count` bytes of the file, all zero.
  void feed_zeros(std::uint64_t count);
  /// The end of the file: tells of its last line if it has no line end.
  void finish();

  /// Whether the file starts with a UTF-16 byte-order mark: it is not text the game can read.
  bool utf16() const { return utf16_; }
  /// The file's own line end (its first one), "\n" when it has none.
  std::string_view line_end() const {
    return line_end_.empty() ? std::string_view("\n") : std::string_view(line_end_);
  }
  /// Whether the file is empty or its last line has its line end.
  bool ends_with_line_end() const { return ended_with_line_end_; }
  /// The bytes seen so far.
  std::uint64_t size() const { return offset_ + prefix_.size(); }

 private:
  // Accumulates a name or a value: leading and trailing blanks are left out, inner ones kept.
  struct Field {
    std::string text;
    std::string blanks;  // blanks seen since the last other byte, kept if another one follows
    bool too_long = false;
    bool any = false;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    void start(std::uint64_t at);
    void add(char c, std::uint64_t at);
  };
  enum class Phase { kLineStart, kSkip, kHeaderName, kHeaderRest, kKey, kValue };

  void byte(char c);
  void process(char c);
  void end_line(std::uint64_t next, bool has_line_end);
  void note_line_end(std::string_view end);

  Visit visit_;
  std::string prefix_;  // the first bytes of the file, until it is known whether they are a mark
  bool prefix_done_ = false;
  bool utf16_ = false;
  bool pending_cr_ = false;
  bool ended_with_line_end_ = true;
  std::string line_end_;
  std::uint64_t offset_ = 0;
  std::uint64_t line_begin_ = 0;
  Phase phase_ = Phase::kLineStart;
  Field name_;
  Field value_;
};

}  // namespace trastes
