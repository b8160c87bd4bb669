// UI node look-ups by id: inactive nodes are found, destroyed ones are not, a changed id
// files the node anew, duplicates resolve to the first in hierarchy order, and nodes of
// another engine stay out of sight.
#include <memory>

#include "framework/ui/UINode.h"
#include "tests/framework/FrameworkFixture.h"

namespace Framework::test {
namespace {

class UINodeTest : public FrameworkTest {
 protected:
  UINode* Node(const char* name, const char* id, engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent)->AddComponent<UINode>(id);
  }
};

TEST_F(UINodeTest, FindsLiveNodesByIdWhetherActiveOrNot) {
  UINode* menu = Node("Menu", "Menu");
  UINode* wallet = Node("Wallet", "WalletLayer", menu->transform());
  menu->gameObject()->SetActive(false);
  EXPECT_EQ(UINode::Find("Menu"), menu);
  EXPECT_EQ(UINode::Find("WalletLayer"), wallet);  // under an inactive parent
  EXPECT_EQ(UINode::Find("menu"), nullptr);        // ids match exactly
  EXPECT_EQ(UINode::Find("Shop"), nullptr);

  EXPECT_TRUE(UINode::SetNodeActive("Menu", true));
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  EXPECT_FALSE(UINode::SetNodeActive("Shop", true));

  engine.Destroy(wallet->gameObject());
  EXPECT_EQ(UINode::Find("WalletLayer"), nullptr);  // pending destruction already counts
  Frames(1);
  EXPECT_EQ(UINode::Find("WalletLayer"), nullptr);
  engine.Destroy(menu);  // the component alone
  EXPECT_EQ(UINode::Find("Menu"), nullptr);
}

TEST_F(UINodeTest, ChangedIdIsFiledAnew) {
  UINode* node = Node("Layer", "Old");
  node->SetId("New");
  EXPECT_EQ(UINode::Find("Old"), nullptr);
  EXPECT_EQ(UINode::Find("New"), node);
  UINode* blank = engine::GameObject::Create("Blank")->AddComponent<UINode>();
  blank->SetId("Later");
  EXPECT_EQ(UINode::Find("Later"), blank);
}

TEST_F(UINodeTest, DuplicatesResolveToTheFirstInHierarchyOrder) {
  UINode* first = Node("A", "Root");
  UINode* second = Node("B", "Root");
  EXPECT_EQ(UINode::Find("Root"), first);
  // A node made later but placed earlier in the hierarchy wins.
  UINode* nested = Node("Nested", "Deep", second->transform());
  UINode* earlier = Node("Earlier", "Deep", first->transform());
  EXPECT_EQ(UINode::Find("Deep"), earlier);
  engine.DestroyImmediate(earlier->gameObject());
  EXPECT_EQ(UINode::Find("Deep"), nested);
  second->transform()->SetParent(nullptr);
  first->transform()->SetParent(second->transform());  // first now sits under second
  EXPECT_EQ(UINode::Find("Root"), second);
}

TEST_F(UINodeTest, NodesOfAnotherEngineAreNotSeen) {
  UINode* mine = Node("Menu", "Menu");
  {
    auto other = std::make_unique<engine::Engine>();  // now the current engine
    EXPECT_EQ(UINode::Find("Menu"), nullptr);
    UINode* theirs = engine::GameObject::Create("Menu")->AddComponent<UINode>("Menu");
    EXPECT_EQ(UINode::Find("Menu"), theirs);
  }
  Frames(1);  // ours is the current engine again
  EXPECT_EQ(UINode::Find("Menu"), mine);
}

}  // namespace
}  // namespace Framework::test
