#pragma once
// A button that opens one of the publisher's pages through the host. Whenever
// its object is enabled it asks the host whether to show it (request form 2,
// answered by name to this object); "-1" hides the button, any other answer
// keeps it. A click asks the host to open the page (form 1).
//
// Hooks: OnEnable (the request every time; the click listener on the first
// enabling only). Expects a platform::ui::Button on its object for clicks.
// Subclasses name the three host methods and the ready line.
#include "platform/core/Component.h"

#include <string>

namespace game::ads {

class PublisherPageButton : public platform::core::Component {
 public:
  struct HostMethods {
    const char* request;  // asks whether to show the button
    const char* answer;   // the name the host answers to
    const char* open;     // opens the page
    const char* readyLine;
  };

  std::string TestValue = "-1";

  void OnEnable() override;
  // The host's answer: "-1" hides the button.
  void Answer(const std::string& value);
  // Host call form 2 with the request method and these three strings.
  void Request(const std::string& objectName, const std::string& method, const std::string& value);
  // Host call form 1 with the page's method.
  void Open();
  // The scene tool's reset: announces itself in the log.
  void Reset();

  bool firstEnable() const { return FirstEnable; }

  // Host call forms 1 and 2.
  static void ShowAD(const std::string& method);
  static void ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                     const std::string& value);

 protected:
  explicit PublisherPageButton(HostMethods methods) : methods_(methods) {}

 private:
  HostMethods methods_;
  bool FirstEnable = false;
};

}  // namespace game::ads
