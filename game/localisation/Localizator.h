#pragma once
// Every user-visible text of the game, in both languages. The table is built
// from two XML text resources at the first lookup: the main file "loc", then
// the extension "user_loc" when present. Within a file the line nearer the
// end wins; between files the main file wins; an empty text stands for its
// key. Any failure while importing leaves an empty table (and no log line;
// LastImportFailure() says why, for tools and tests). A missing text is
// never an error: lookups return "String '<key>' not found (dl: <language>)".
//
// Static service, main thread only; the table lives for the whole run.
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/LanguageSelector.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::xml {
class XmlTable;
}

namespace game::localisation {

class Localizator {
 public:
  using LanguageTexts = std::unordered_map<DeviceLanguage, std::string>;
  using StringTable = std::unordered_map<std::string, LanguageTexts>;

  static std::map<LanguageSelector::Language, DeviceLanguage> LanguageKeyCompare;
  static std::string basic_filename;
  static std::vector<std::string> ext_filenames;
  static bool isInited;

  static void Init();
  static void ImportStrings();
  // Each reader returns false when the import has to be abandoned.
  static bool ParseXml(const std::string& str);
  static bool ParseExtXml(const std::string& str);
  static bool ParseLanguages(const platform::xml::XmlTable& node);
  static bool ParseText(platform::xml::XmlTable& node);
  static void AddString(const std::string& type, const std::string& str, DeviceLanguage language);
  static void InitStringsHard();

  // Neither triggers an import.
  static bool HasString(const std::string& str);
  static bool HasString(const std::string& str, DeviceLanguage lang);

  static std::string GetString(const std::string& str, DeviceLanguage language);
  static std::string GetLoc(const std::string& str);
  static std::string Localize(const std::string& source);

  // Why the last import ended with an empty table ("" when it succeeded).
  static const std::string& LastImportFailure() { return lastFailure; }
  // Number of keys in the table (0 before the first import).
  static size_t KeyCount() { return strings ? strings->size() : 0; }
  // Back to the state before the first lookup (tests, tools).
  static void Forget();

 private:
  static bool Fail(std::string reason);

  static std::optional<StringTable> strings;
  static std::unordered_map<std::string, DeviceLanguage> languageTags;
  static std::string lastFailure;
};

}  // namespace game::localisation
