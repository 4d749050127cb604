#pragma once
// The entry point for advert points. A caller names a point and may hand over
// a reward; the manager asks the host to show the advert of that name and,
// when the host reports a watched video (the message "Video_CallBack" to the
// object "ADManager"), runs the reward stored for the point shown last.
//
// The state (instance, currentAD, callBackDictionary) is static for the game:
// one set per engine, so it lives for the whole run and a new engine (a test)
// starts clean. The manager creates itself, on an object named "ADManager"
// kept across scene loads, at the first ShowAD; one may also be placed in a
// scene.
//
// Hooks: OnCreate (becomes the instance if there is none), OnFirstFrame
// (builds the table only if it does not exist yet, so a reward stored by
// the ShowAD that created the manager is kept; keeps its object across
// loads). Expects nothing of its object.
#include "game/ads/ADName.h"
#include "platform/core/Component.h"

#include <functional>
#include <map>
#include <string>

namespace game::ads {

class ADManager : public platform::core::Component {
 public:
  using CallBack = std::function<void()>;
  using CallBackTable = std::map<ADName, CallBack>;

  static void Describe(platform::core::TypeBuilder<ADManager>& t);

  // Shows a point; `callBack` (may be empty) runs on each reported watch
  // while this point is the last one shown. None does nothing at all.
  static void ShowAD(ADName adName, CallBack callBack = {});
  static void SetCallBack(ADName adName, CallBack callBack);
  // A fresh table: every point, no callback.
  static void InitCallBacks();
  static void CreateInstance();
  // The manager: the instance, else one found in the loaded scenes, else a new one.
  static ADManager& Instance();
  static ADName CurrentAD();
  // The table, built first if absent.
  static CallBackTable& CallBackDictionary();
  // Host call form 1: the host method `adName` with no arguments.
  static void ShowAD(const std::string& adName);

  // The host's answer: a video was watched.
  void Video_CallBack();

  void OnCreate() override;
  void OnFirstFrame() override;
};

}  // namespace game::ads
