/*
 * Builds a table from key to language to text out of XML, and answers lookups from it. GetLoc
 * chooses the language and GetString starts the import on first use. The import passes each file
 * through ParseText to AddString, which keeps the first text stored for a key and language. The
 * precedence rules therefore rest on reading order: main file before extensions, and last line
 * before first. The main file also has to come first because its tags are needed to read every
 * later file.
 */
#include "game/localisation/Localizator.h"

#include "platform/core/Engine.h"
#include "platform/xml/Regex.h"
#include "platform/xml/XmlDocument.h"

namespace game::localisation {

using platform::xml::XmlDocument;
using platform::xml::XmlList;
using platform::xml::XmlTable;

// GetLoc falls back to Chinese for a selector language without a row here.
std::map<LanguageSelector::Language, DeviceLanguage> Localizator::LanguageKeyCompare{
    {LanguageSelector::English, DeviceLanguage::English},
    {LanguageSelector::Chinese, DeviceLanguage::Chinese},
};
std::string Localizator::basic_filename = "loc";
std::vector<std::string> Localizator::ext_filenames{"user_loc"};
bool Localizator::isInited = false;
std::optional<Localizator::StringTable> Localizator::strings;
std::unordered_map<std::string, DeviceLanguage> Localizator::languageTags;
std::string Localizator::lastFailure;

namespace {

std::optional<std::string> LoadResource(const std::string& name) {
  if (!platform::core::Engine::HasCurrent()) return std::nullopt;
  return platform::core::Resources::LoadText(name);
}

// Both import loops skip these entries, so that an element's own name or text is not taken for a
// language.
bool IsPlainEntry(std::string_view entry) {
  return entry == XmlTable::kNameEntry || entry == XmlTable::kTextEntry;
}

// The last top-level `body` of a parsed file, or nothing.
std::optional<XmlTable> LastBody(XmlDocument& doc) {
  return doc.root().LastChild("body");
}

}  // namespace

bool Localizator::Fail(std::string reason) {
  lastFailure = std::move(reason);
  return false;
}

// The flag is set even when the import failed, so later lookups do not repeat it; they report
// missing texts until Forget or another import.
void Localizator::Init() {
  ImportStrings();
  isInited = true;
}

void Localizator::ImportStrings() {
  // Starting empty matters on a repeated import, because AddString never overwrites and old texts
  // would win.
  strings = StringTable{};
  lastFailure.clear();
  bool ok = true;
  std::optional<std::string> main = LoadResource(basic_filename);
  if (!main) {
    ok = Fail("main resource '" + basic_filename + "' missing");
  } else {
    ok = ParseXml(*main);
  }
  for (size_t i = 0; ok && i < ext_filenames.size(); ++i) {
    std::optional<std::string> ext = LoadResource(ext_filenames[i]);
    // A missing extension is skipped, but a malformed one stops the loop and costs the main file's
    // texts too.
    if (ext) ok = ParseExtXml(*ext);
  }
  if (!ok) strings = StringTable{};
}

bool Localizator::ParseXml(const std::string& str) {
  XmlDocument doc;
  if (!doc.Load(str)) return Fail("main file: " + doc.error());
  std::optional<XmlTable> body = LastBody(doc);
  if (!body) return Fail("main file: no body");
  std::optional<XmlTable> languages = body->LastChild("Languages");
  if (!languages) return Fail("main file: no Languages");
  // Languages must be read before Text, since ParseText drops entries whose tag is not yet known.
  if (!ParseLanguages(*languages)) return false;
  std::optional<XmlTable> text = body->LastChild("Text");
  if (!text) return Fail("main file: no Text");
  return ParseText(*text);
}

// Reads no Languages element: the lines are matched against the tags left by the main file.
bool Localizator::ParseExtXml(const std::string& str) {
  XmlDocument doc;
  if (!doc.Load(str)) return Fail("extension file: " + doc.error());
  std::optional<XmlTable> body = LastBody(doc);
  if (!body) return Fail("extension file: no body");
  std::optional<XmlTable> text = body->LastChild("Text");
  if (!text) return Fail("extension file: no Text");
  return ParseText(*text);
}

bool Localizator::ParseLanguages(const XmlTable& node) {
  languageTags.clear();
  for (std::string_view entry : node.entryNames()) {
    if (IsPlainEntry(entry)) continue;
    const std::string name(entry);
    std::optional<XmlList> list = node.GetList(entry);
    if (!list || list->empty()) return Fail("Languages: '" + name + "' is not a language element");
    std::optional<std::string_view> tag = list->Last().Attribute("tag");
    if (!tag) return Fail("Languages: '" + name + "' has no tag");
    std::optional<DeviceLanguage> language = ParseDeviceLanguage(name);
    if (!language) return Fail("Languages: '" + name + "' is no device language");
    // When two languages share a tag, the one listed first keeps it.
    languageTags.try_emplace(std::string(*tag), *language);
  }
  return true;
}

bool Localizator::ParseText(XmlTable& node) {
  std::optional<XmlList> lines = node.GetList("Line");
  if (!lines) return true;
  // Taking lines from the end makes the later duplicate win: if two lines share a key and the
  // second says "B", "B" is stored first and the earlier "A" is then ignored.
  while (std::optional<XmlTable> line = lines->TakeLast()) {
    std::optional<std::string_view> key = line->Attribute("text");
    for (std::string_view entry : line->entryNames()) {
      if (IsPlainEntry(entry) || entry == "@text") continue;
      auto tag = languageTags.find(std::string(entry));
      if (tag == languageTags.end()) continue;
      std::optional<XmlList> children = line->GetList(entry);
      if (!children || children->empty()) continue;  // an attribute spelt like a tag
      // The key is required only once a text in a known language turns up, so a keyless line
      // without one passes.
      if (!key) return Fail("a Line with texts has no key");
      AddString(std::string(*key), std::string(children->Last().text()), tag->second);
    }
  }
  return true;
}

void Localizator::AddString(const std::string& type, const std::string& str, DeviceLanguage language) {
  if (!strings) strings = StringTable{};
  LanguageTexts& texts = (*strings)[type];
  // An empty text is stored as the key itself: key "Nice" with "" yields "Nice".
  texts.try_emplace(language, str.empty() ? type : str);
}

void Localizator::InitStringsHard() {
  strings = StringTable{};
}

bool Localizator::HasString(const std::string& str) {
  if (!strings) return false;
  auto it = strings->find(str);
  return it != strings->end() && !it->second.empty();
}

bool Localizator::HasString(const std::string& str, DeviceLanguage lang) {
  if (!strings) return false;
  auto it = strings->find(str);
  return it != strings->end() && it->second.count(lang) != 0;
}

// There is no fallback to another language: a key that has only an English text is reported as not
// found for Chinese.
std::string Localizator::GetString(const std::string& str, DeviceLanguage language) {
  if (!isInited) Init();
  if (strings) {
    auto it = strings->find(str);
    if (it != strings->end()) {
      auto text = it->second.find(language);
      if (text != it->second.end()) return text->second;
    }
  }
  return "String '" + str + "' not found (dl: " + std::string(DeviceLanguageName(language)) + ")";
}

std::string Localizator::GetLoc(const std::string& str) {
  LanguageSelector::Language current = LanguageSelector::Chinese;
  // Instance may have to create an object, which needs an engine; without one the language stays
  // Chinese.
  if (platform::core::Engine::HasCurrent()) current = LanguageSelector::Instance().language;
  auto it = LanguageKeyCompare.find(current);
  DeviceLanguage language = it != LanguageKeyCompare.end() ? it->second : DeviceLanguage::Chinese;
  return GetString(str, language);
}

std::string Localizator::Localize(const std::string& source) {
  // A bracketed key is a run of letters of any script, digits, underscores
  // and white space standing directly between "[" and "]". This finds the
  // same matches as (?<=\[)(\w*\s*\d*)*(?=\]) (digits are word characters,
  // so the group only ever spells a run of [\w\s]), but possessively, so an
  // unclosed bracket costs linear time instead of exponential backtracking.
  static const platform::xml::Regex bracketed(R"((?<=\[)[\w\s]*+(?=\]))");
  // Traced for "Hi [Nice]!": the match has offset 4 and length 4, so open is 3, "Hi " is copied,
  // the text for "Nice" is appended and copied becomes 9, leaving "!" for the final append.
  // Inserted texts are not searched for brackets again.
  std::string result;
  size_t copied = 0;
  for (const platform::xml::RegexMatch& m : bracketed.Matches(source)) {
    // The match stands between its brackets: replace from '[' to ']'.
    const size_t open = m.offset - 1;
    result.append(source, copied, open - copied);
    result += GetLoc(m.text);
    copied = m.offset + m.length + 1;
  }
  result.append(source, copied, std::string::npos);
  return result;
}

// Clearing isInited makes the next GetString import again; the file names and LanguageKeyCompare
// keep their values.
void Localizator::Forget() {
  strings.reset();
  languageTags.clear();
  lastFailure.clear();
  isInited = false;
}

}  // namespace game::localisation
