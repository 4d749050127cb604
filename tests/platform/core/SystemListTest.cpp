// The engine's system list: visiting order, systems added during a pass,
// and passes within a pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/SystemList.h"

using platform::core::EngineSystem;
using platform::core::SystemList;

namespace {

// Visit casts whatever a list holds to Named without a check, so lists used here may hold only
// systems derived from it.
struct Named : EngineSystem {
  Named(std::string n, int p) : name(std::move(n)), order(p) {}
  int priority() const override { return order; }
  std::string name;
  int order;
};
// Each N makes a separate type with its own typeid, which lets one list hold several of these
// under different keys.
template <int N>
struct Kind : Named {
  using Named::Named;
};

// The name is recorded before the callback runs, so a system whose callback changes the list is
// already in the result.
std::vector<std::string> Visit(SystemList& list, const std::function<void(Named&)>& also = {}) {
  std::vector<std::string> seen;
  list.ForEach([&](EngineSystem& s) {
    auto& n = static_cast<Named&>(s);
    seen.push_back(n.name);
    if (also) also(n);
  });
  return seen;
}

TEST(SystemListTest, VisitsByPriorityThenByAddition) {
  SystemList list;
  list.Add(typeid(Kind<0>), std::make_unique<Kind<0>>("late", 5));
  // Priority -1 comes before both 5s although it was added second; the two 5s keep the order they
  // were added in.
  list.Add(typeid(Kind<1>), std::make_unique<Kind<1>>("early", -1));
  list.Add(typeid(Kind<2>), std::make_unique<Kind<2>>("late too", 5));
  EXPECT_EQ(Visit(list), (std::vector<std::string>{"early", "late", "late too"}));
  EXPECT_EQ(Visit(list), (std::vector<std::string>{"early", "late", "late too"})) << "the same every pass";
}

TEST(SystemListTest, ASystemAddedDuringAPassIsVisitedFromTheNext) {
  SystemList list;
  list.Add(typeid(Kind<0>), std::make_unique<Kind<0>>("maker", 0));
  list.Add(typeid(Kind<1>), std::make_unique<Kind<1>>("after", 1));
  const auto first = Visit(list, [&](Named& n) {
    // Priority -5 sorts ahead of "maker", so the new system is missing from this pass and comes
    // first in the next.
    if (n.name == "maker" && !list.Find(typeid(Kind<2>)))
      list.Add(typeid(Kind<2>), std::make_unique<Kind<2>>("made", -5));
  });
  EXPECT_EQ(first, (std::vector<std::string>{"maker", "after"}));
  EXPECT_EQ(Visit(list), (std::vector<std::string>{"made", "maker", "after"}));
}

TEST(SystemListTest, APassWithinAPassLeavesTheOuterPassWhole) {
  SystemList list;
  list.Add(typeid(Kind<0>), std::make_unique<Kind<0>>("a", 0));
  list.Add(typeid(Kind<1>), std::make_unique<Kind<1>>("b", 1));
  std::vector<std::string> inner;
  const auto outer = Visit(list, [&](Named& n) {
    // Only "a" starts the inner pass, and that pass has no callback, so it neither nests further
    // nor adds "c" again.
    if (n.name != "a") return;
    // The inner pass adds a system too, so its copy differs from the outer one.
    list.Add(typeid(Kind<2>), std::make_unique<Kind<2>>("c", 2));
    inner = Visit(list);
  });
  EXPECT_EQ(outer, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
