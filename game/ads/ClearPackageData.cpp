/*
 * Sends the host a data-clearing call by name and hides the pop-up without waiting for a result.
 */
#include "game/ads/ClearPackageData.h"

#include "platform/core/Log.h"
#include "platform/host/Host.h"

namespace game::ads {

void ClearPackageData::Describe(platform::core::TypeBuilder<ClearPackageData>& t) {
  t.Name("ClearPackageData");
  t.Method("ClearData", &ClearPackageData::ClearData);
}

void ClearPackageData::ClearData() {
  ShowAD("CleanPackageData");
  if (pop) pop->SetActive(false);
}

void ClearPackageData::Reset() {
  // The text is Chinese and says that the deregistration button is ready.
  platform::core::Log::Line("注销按钮就绪");
}

void ClearPackageData::ShowAD(const std::string& method) {
  platform::host::Host::Current().Call(method);
}

}  // namespace game::ads
