/*
 * Each hook appends "who.what", so a recorder named "boot" leaves "boot.destroyed", and tests
 * query the lines with Count and IndexOf. Recorders may share one journal, where the position of a
 * line gives its place in the order. They hold only a pointer, so the journal must live as long as
 * any of their hooks can run.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, so
// tests can assert the order of hooks across components.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

struct HookJournal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
  int IndexOf(const std::string& line) const {
    // Gives the first match when a line occurs more than once, and -1 when it never does.
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

class Recorder : public platform::core::Component {
 public:
  Recorder(HookJournal& journal, std::string who) : journal_(&journal), who_(std::move(who)) {}
  static void Describe(platform::core::TypeBuilder<Recorder>& t) {
    t.Name("Recorder");
    // Registers Ping under its name, which lets tests reach it through Invoke and SendMessage.
    t.Method("Ping", &Recorder::Ping);
  }
  void OnCreate() override { journal_->Add(who_, "create"); }
  void OnEnable() override { journal_->Add(who_, "enable"); }
  void OnDisable() override { journal_->Add(who_, "disable"); }
  void OnFirstFrame() override { journal_->Add(who_, "first"); }
  void OnFrame() override { journal_->Add(who_, "frame"); }
  void OnPhysicsStep() override { journal_->Add(who_, "physics"); }
  void OnAfterFrame() override { journal_->Add(who_, "after"); }
  void OnDestroyed() override { journal_->Add(who_, "destroyed"); }
  void Ping() { journal_->Add(who_, "ping"); }

 private:
  HookJournal* journal_;
  std::string who_;
};

}  // namespace testing_support
