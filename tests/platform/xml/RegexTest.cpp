/*
 * Pins down how Regex searches UTF-8 text: which matches come back, at which byte offsets, and
 * what bad bytes, bad patterns and runaway searches lead to. Cases compile a pattern, run Matches
 * or Search over a subject and compare texts, often through one helper that drops the offsets. A
 * failed compile or an abandoned search shows as an empty result plus a log line, so a log capture
 * has to exist before the call that writes it.
 */
#include "platform/core/Log.h"
#include "platform/xml/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::xml::Regex;

std::vector<std::string> Texts(const Regex& re, const std::string& subject) {
  std::vector<std::string> out;
  for (const auto& m : re.Matches(subject)) out.push_back(m.text);
  return out;
}

// The look-arounds take up no characters, so brackets are required but stay out of the match. The
// star on the group also accepts nothing, so [] gives an empty key, while the hyphen in [a-b] fits
// no class and gives none.
const char* kBracketed = R"((?<=\[)(\w*\s*\d*)*(?=\]))";

TEST(Regex, LookBehindAndLookAheadLeaveTheBracketsOutOfTheMatch) {
  Regex re(kBracketed);
  ASSERT_TRUE(re.ok()) << re.error();
  auto all = re.Matches("Price [SOLD] and [Game Saved 2] [] [a-b] [x_1]");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].text, "SOLD");
  EXPECT_EQ(all[0].offset, 7u);
  EXPECT_EQ(all[1].text, "Game Saved 2");
  EXPECT_EQ(all[2].text, "");
  EXPECT_EQ(all[2].offset, 33u);
  EXPECT_EQ(all[3].text, "x_1");
}

TEST(Regex, WordClassesTakeInEveryScript) {
  Regex word(R"(\w+)");
  EXPECT_EQ(Texts(word, "价格：Ünïcödé 42"), (std::vector<std::string>{"价格", "Ünïcödé", "42"}));
  Regex re(kBracketed);
  auto m = re.Matches("[售出] [Ärger]");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, "售出");
  EXPECT_EQ(m[0].offset, 1u);
  EXPECT_EQ(m[1].text, "Ärger");
  // Without Unicode classes \w is ASCII only.
  Regex ascii(R"(\w+)", {.unicode = false});
  EXPECT_EQ(Texts(ascii, "价a"), (std::vector<std::string>{"a"}));
}

TEST(Regex, EmptyMatchesStepByWholeCharacters) {
  Regex re("x*");
  auto m = re.Matches("价x");
  ASSERT_EQ(m.size(), 3u);  // before 价, "x", at the end
  EXPECT_EQ(m[0].offset, 0u);
  // 价 takes three bytes, so after the empty match at 0 the search goes on at byte 3, not inside
  // the character.
  EXPECT_EQ(m[1].offset, 3u);
  EXPECT_EQ(m[1].text, "x");
  EXPECT_EQ(m[2].offset, 4u);
}

TEST(Regex, GroupsAndSearchFromAnOffset) {
  Regex re(R"((\d+)(?:-(\d+))?)");
  // Offset 4 lies just past "12", so the first match left is "3-4".
  auto m = re.Search("a 12 b 3-4", 4);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "3-4");
  ASSERT_EQ(m->groups.size(), 2u);
  EXPECT_EQ(*m->groups[0], "3");
  EXPECT_EQ(*m->groups[1], "4");
  auto first = re.Search("12");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->groups[1].has_value());
  EXPECT_FALSE(re.Search("12", 3));
}

TEST(Regex, InvalidUtf8InTheSubjectDoesNotStopTheSearch) {
  Regex re(R"(\w+)");
  // The literal is split because a hex escape swallows following hex digits, and c and d are hex
  // digits.
  EXPECT_EQ(Texts(re, std::string("ab\xff\xfe"
                                  "cd")),
            (std::vector<std::string>{"ab", "cd"}));
}

// A subject is validated once per search series; valid and invalid subjects
// take different compiled forms, which must find the same keys wherever the
// bad bytes stand (before, between or after the matches, or inside a key).
TEST(Regex, ValidAndInvalidSubjectsFindTheSameBracketedKeys) {
  Regex re(R"((?<=\[)[\w\s]*+(?=\]))");
  struct Case {
    std::string subject;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"[a] [价格] [b c]", {"a", "价格", "b c"}},      {"\xff[a] [价格] [b c]", {"a", "价格", "b c"}},
      {"[a] \xc3 [价格] [b c]", {"a", "价格", "b c"}}, {"[a] [价格] [b c]\xe4\xbb", {"a", "价格", "b c"}},
      {"[a] [价\xfe格] [b c]", {"a", "b c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(re, c.subject), c.keys) << c.subject;
  // A search from an offset past a bad byte still sees the whole subject.
  auto m = re.Search("\xff[x] [y]", 4);
  // Byte 4 is the space after [x], so only y is left to find.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "y");
}

TEST(Regex, ABadPatternMatchesNothingAndSaysWhy) {
  platform::core::LogCapture log;
  Regex re("(?<=[a-z]+)x(");
  EXPECT_FALSE(re.ok());
  EXPECT_FALSE(re.error().empty());
  EXPECT_TRUE(re.Matches("abx").empty());
  EXPECT_TRUE(log.Contains("cannot compile"));
}

TEST(Regex, RunawayBacktrackingEndsTheSearchWithALogLine) {
  platform::core::LogCapture log;
  // Forty letters split into runs in 2^39 ways, and the "!" makes each of them fail at the end
  // anchor.
  Regex re(R"(^(\w+\s?)*$)");
  EXPECT_TRUE(re.Matches(std::string(40, 'a') + "!").empty());
  EXPECT_TRUE(log.Contains("stopped"));
}

}  // namespace
