/*
 * Each call here goes straight to the store of the engine that is current at that moment, so this
 * layer keeps no values or state of its own.
 */
#include "platform/core/Prefs.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefsStore.h"

namespace platform::core {

// Fetched anew on each call, not cached in a static, so that no reference to one engine's store is
// carried over to the next engine.
static PrefsStore& Store() { return Engine::Current().prefs(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
// Returns an owned string, which stays valid when the key is later overwritten or deleted.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
// True can also mean deferred: inside an open PrefsBatch nothing is committed until the outermost
// batch ends.
bool Prefs::Save() { return Store().Flush(); }

}  // namespace platform::core
