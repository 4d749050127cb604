/*
 * Answers arrive by method name, so each handler is registered under its name and passes its value
 * through one private function into a public list, which tests count, index or clear.
 */
#pragma once
// Test component that records every host answer it receives: the method,
// the value and the thread it ran on.
#include "platform/core/Component.h"

#include <string>
#include <thread>
#include <vector>

namespace host_tests {

class AnswerRecorder : public platform::core::Component {
 public:
  struct Answer {
    std::string method;
    std::string value;
    std::thread::id thread;
  };

  static void Describe(platform::core::TypeBuilder<AnswerRecorder>& t) {
    t.Name("AnswerRecorder");
    t.Method("Video_CallBack", &AnswerRecorder::Video_CallBack);
    t.Method("setEmail", &AnswerRecorder::setEmail);
    t.Method("setMoreGame", &AnswerRecorder::setMoreGame);
    t.Method("setPolicy", &AnswerRecorder::setPolicy);
  }

  void Video_CallBack() { Record("Video_CallBack", {}); }
  void setEmail(const std::string& v) { Record("setEmail", v); }
  void setMoreGame(const std::string& v) { Record("setMoreGame", v); }
  void setPolicy(const std::string& v) { Record("setPolicy", v); }

  int CountOf(const std::string& method) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& a : answers) n += a.method == method;
    return n;
  }

  std::vector<Answer> answers;

 private:
  // The thread id is taken here, so it is that of the thread delivering the answer. The list has
  // no lock, so answers must arrive on the thread that reads them.
  void Record(std::string method, std::string value) {
    answers.push_back({std::move(method), std::move(value), std::this_thread::get_id()});
  }
};

}  // namespace host_tests
