// The parameter container: each type comes back as stored, and only as that type.
#include <gtest/gtest.h>

#include "framework/windows/ParameterContainer.h"

namespace Framework::test {
namespace {

TEST(ParameterContainer, EachTypeReadsBackOnlyAsItself) {
  bool called = false;
  bool toggled = false;
  ParameterContainer p;
  p.Register("bool", true);
  p.Register("int", 7);
  p.Register("float", 0.5f);
  // The literal is a const char*, which C++ would sooner convert to bool than to std::string. The
  // read on std::string further down proves that it is filed as a string.
  p.Register("string", "Gameplay");
  p.Register("callback", [&] { called = true; });
  p.Register("boolCallback", [&](bool v) { toggled = v; });

  EXPECT_EQ(p.Get<bool>("bool"), std::optional<bool>(true));
  EXPECT_EQ(p.Get<int>("int"), std::optional<int>(7));
  EXPECT_EQ(p.Get<float>("float"), std::optional<float>(0.5f));
  EXPECT_EQ(p.Get<std::string>("string"), std::optional<std::string>("Gameplay"));
  auto cb = p.Get<ParameterContainer::Callback>("callback");
  ASSERT_TRUE(cb.has_value());
  (*cb)();
  EXPECT_TRUE(called);
  ParameterContainer::BoolCallback bcb;
  ASSERT_TRUE(p.TryGet("boolCallback", bcb));
  bcb(true);
  EXPECT_TRUE(toggled);

  // Wrong types: never converted, and the message names both types.
  struct Case {
    const char* key;
    std::string error;
  };
  for (const Case& c : {Case{"bool", "parameter 'bool' holds bool, not int"},
                        Case{"float", "parameter 'float' holds float, not int"},
                        Case{"string", "parameter 'string' holds string, not int"},
                        Case{"missing", "missing parameter 'missing'"}}) {
    SCOPED_TRACE(c.key);
    // The value -1 is not stored under any key here, so finding it unchanged after the call proves
    // that TryGet wrote nothing to its target.
    int out = -1;
    std::string error;
    EXPECT_FALSE(p.TryGet(c.key, out, &error));
    EXPECT_EQ(out, -1) << "a failed read leaves the target alone";
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(p.Get<int>(c.key).has_value());
  }
  // HasOfType looks at the key and the stored type together, while Has looks at the key alone.
  EXPECT_FALSE(p.HasOfType<bool>("int"));
  EXPECT_TRUE(p.Has("int"));
  EXPECT_FALSE(p.Has("Int")) << "keys compare exactly";

  // Registering again replaces the value, whatever its type was.
  p.Register("int", false);
  EXPECT_FALSE(p.Get<int>("int").has_value());
  EXPECT_EQ(p.Get<bool>("int"), std::optional<bool>(false));
  // Seven Register calls used six distinct keys. The second "int" took over the old entry instead
  // of adding one, so the size stays at 6.
  EXPECT_EQ(p.size(), 6u);
}

}  // namespace
}  // namespace Framework::test
