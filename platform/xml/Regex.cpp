#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/xml/Regex.h"

#include "platform/core/Log.h"

#include <pcre2.h>

namespace platform::xml {

namespace {
// Backtracking budget of one search; plenty for the game's patterns.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimitKiB = 4096;

std::string PcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  return n < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<const char*>(buffer));
}

bool IsUtf8Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

bool IsUtfError(int rc) {
  return rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21;
}
}  // namespace

// Two compiled forms of one pattern. `code` expects valid UTF-8 and is run
// with PCRE2_NO_UTF_CHECK once a subject has been validated, so a search
// over a long subject does not re-check the rest of it at every match (that
// made Matches quadratic). `tolerant` accepts invalid UTF-8 (such bytes never
// match) and serves subjects that failed validation; PCRE2 re-checks for it
// on every call unless it runs JIT-compiled (the JIT handles invalid UTF-8
// itself). Both are JIT-compiled where the JIT exists. Without unicode there
// is only `code`, a byte pattern.
struct Regex::Impl {
  pcre2_code* code = nullptr;
  pcre2_code* tolerant = nullptr;
  pcre2_match_context* context = nullptr;
  bool unicode = false;
  ~Impl() {
    pcre2_match_context_free(context);
    pcre2_code_free(tolerant);
    pcre2_code_free(code);
  }
};

Regex::Regex(std::string_view pattern, RegexOptions options) : impl_(std::make_unique<Impl>()), pattern_(pattern) {
  uint32_t flags = 0;
  if (options.unicode) flags |= PCRE2_UTF | PCRE2_UCP;
  if (options.caseless) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;
  impl_->unicode = options.unicode;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                              &errorOffset, nullptr);
  if (!impl_->code) {
    error_ = PcreMessage(errorCode) + " at offset " + std::to_string(errorOffset);
    core::Log::Line("Regex: cannot compile '" + pattern_ + "': " + error_);
    return;
  }
  pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);  // best effort: the interpreter serves without it
  if (options.unicode) {
    impl_->tolerant = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    flags | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
    if (impl_->tolerant) pcre2_jit_compile(impl_->tolerant, PCRE2_JIT_COMPLETE);  // best effort
  }
  impl_->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(impl_->context, kMatchLimit);
  pcre2_set_depth_limit(impl_->context, kDepthLimitKiB);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::ok() const {
  return impl_ && impl_->code;
}

std::optional<RegexMatch> Regex::SearchAt(std::string_view subject, size_t start, bool notEmptyAtStart,
                                          SubjectCheck* check, bool* failed) const {
  if (failed) *failed = false;
  if (!ok() || start > subject.size()) return std::nullopt;
  const pcre2_code* code = impl_->code;
  uint32_t flags = notEmptyAtStart ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
  if (impl_->unicode) {
    if (*check == SubjectCheck::kUnchecked) {
      // Validated once, whole: a start offset inside the subject would make
      // PCRE2 check only from there on.
      pcre2_match_data* probe = pcre2_match_data_create(1, nullptr);
      int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, PCRE2_ANCHORED,
                           probe, impl_->context);
      pcre2_match_data_free(probe);
      *check = IsUtfError(rc) ? SubjectCheck::kInvalid : SubjectCheck::kValid;
      if (*check == SubjectCheck::kInvalid && !impl_->tolerant) return std::nullopt;
    }
    if (*check == SubjectCheck::kValid)
      flags |= PCRE2_NO_UTF_CHECK;
    else
      code = impl_->tolerant;
  }
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, flags, data,
                       impl_->context);
  std::optional<RegexMatch> out;
  if (rc > 0) {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    RegexMatch m;
    m.offset = ov[0];
    m.length = ov[1] > ov[0] ? ov[1] - ov[0] : 0;
    m.text.assign(subject.substr(m.offset, m.length));
    for (int g = 1; g < rc; ++g) {
      if (ov[2 * g] == PCRE2_UNSET) {
        m.groups.emplace_back(std::nullopt);
      } else {
        m.groups.emplace_back(std::string(subject.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g])));
      }
    }
    uint32_t groupCount = 0;
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
    while (m.groups.size() < groupCount) m.groups.emplace_back(std::nullopt);
    out = std::move(m);
  } else if (rc != PCRE2_ERROR_NOMATCH) {
    core::Log::Line("Regex: search for '" + pattern_ + "' stopped: " + PcreMessage(rc));
    if (failed) *failed = true;
  }
  pcre2_match_data_free(data);
  return out;
}

std::optional<RegexMatch> Regex::Search(std::string_view subject, size_t start) const {
  SubjectCheck check = SubjectCheck::kUnchecked;
  return SearchAt(subject, start, false, &check, nullptr);
}

std::vector<RegexMatch> Regex::Matches(std::string_view subject) const {
  std::vector<RegexMatch> all;
  size_t start = 0;
  bool afterEmpty = false;
  SubjectCheck check = SubjectCheck::kUnchecked;
  while (start <= subject.size()) {
    bool failed = false;
    std::optional<RegexMatch> m = SearchAt(subject, start, afterEmpty, &check, &failed);
    if (failed) break;
    if (!m) {
      if (!afterEmpty) break;
      // No non-empty match where the empty one was: move on one character.
      afterEmpty = false;
      ++start;
      if (impl_->unicode)
        while (start < subject.size() && IsUtf8Continuation(static_cast<unsigned char>(subject[start]))) ++start;
      continue;
    }
    start = m->offset + m->length;
    afterEmpty = m->length == 0;
    all.push_back(std::move(*m));
  }
  return all;
}

}  // namespace
