#pragma once
// A compiled regular expression (Perl syntax through PCRE2): look-behind,
// look-ahead, and with `unicode` (the default) UTF-8 subjects whose \w, \d,
// \s and [[:alpha:]] classes take in every script. Offsets are in bytes.
// Invalid UTF-8 in a subject never matches inside the bad bytes but does not
// stop the search. A match that backtracks past the work limit ends the
// search with a log line, keeping the matches found before it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

struct RegexMatch {
  size_t offset = 0;  // bytes from the start of the subject
  size_t length = 0;
  // Capture groups 1..n; a group that did not take part is std::nullopt.
  std::vector<std::optional<std::string>> groups;
  std::string text;  // the matched characters
};

struct RegexOptions {
  bool unicode = true;
  bool caseless = false;
  bool multiline = false;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern, RegexOptions options = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // False when the pattern did not compile (then error() says why, and
  // nothing matches).
  bool ok() const;
  const std::string& error() const { return error_; }
  const std::string& pattern() const { return pattern_; }

  // The first match at or after byte `start`.
  std::optional<RegexMatch> Search(std::string_view subject, size_t start = 0) const;
  // Every match from left to right, each search starting where the last
  // match ended (an empty match moves on by one character).
  std::vector<RegexMatch> Matches(std::string_view subject) const;
  bool IsMatch(std::string_view subject) const { return Search(subject).has_value(); }

 private:
  struct Impl;
  // Whether the subject of a search series has been found valid UTF-8.
  enum class SubjectCheck { kUnchecked, kValid, kInvalid };
  std::optional<RegexMatch> SearchAt(std::string_view subject, size_t start, bool notEmptyAtStart, SubjectCheck* check,
                                     bool* failed) const;
  std::unique_ptr<Impl> impl_;
  std::string pattern_;
  std::string error_;
};

}  // namespace platform::xml
