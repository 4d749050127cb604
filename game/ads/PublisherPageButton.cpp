/*
 * Carries the shared course of the page buttons: enabling sends the request, the host's answer may
 * hide the object, and a tap sends the open call. The subclass's strings in methods_ decide which
 * host methods are used, so nothing here depends on a particular page.
 */
#include "game/ads/PublisherPageButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"

namespace game::ads {

void PublisherPageButton::OnEnable() {
  Request(gameObject().name(), methods_.answer, TestValue);
  if (FirstEnable) return;
  FirstEnable = true;
  if (auto* button = GetComponent<platform::ui::Button>()) {
    button->onClick.AddListener([self = platform::core::RefTo(this)] {
      if (self) self->Open();
    });
  }
}

void PublisherPageButton::Answer(const std::string& value) {
  // The comparison is exact: "-1" hides, while "0", "1" or an empty text changes nothing, and no
  // answer switches a hidden object back on.
  if (value != "-1") return;
  platform::core::Log::Line(gameObject().name() + "隐藏");
  gameObject().SetActive(false);
}

void PublisherPageButton::Request(const std::string& objectName, const std::string& method, const std::string& value) {
  ShowAD(methods_.request, objectName, method, value);
}

void PublisherPageButton::Open() { ShowAD(methods_.open); }

void PublisherPageButton::Reset() { platform::core::Log::Line(methods_.readyLine); }

void PublisherPageButton::ShowAD(const std::string& method) { platform::host::Host::Current().Call(method); }

void PublisherPageButton::ShowAD(const std::string& method, const std::string& objectName,
                                 const std::string& answerMethod, const std::string& value) {
  platform::host::Host::Current().Call(method, objectName, answerMethod, value);
}

}  // namespace game::ads
