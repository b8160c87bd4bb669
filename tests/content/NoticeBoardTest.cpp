// What the save manager must tell the player reaches the screen: a failed save shows on the
// notice board over everything, for a while, and goes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/NoticeBoard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "game/levels/SaveManager.h"
#include "tests/support/TempPath.h"

namespace content {
namespace {

namespace fs = std::filesystem;

TEST(NoticeBoard, AFailedSaveIsShownOnScreenForAWhile) {
  const fs::path dir = test_support::UniqueTempPath("tl_notice_board");
  fs::remove_all(dir);
  fs::create_directories(dir / "Save.s.tmp");  // no save can be written
  engine::Application::SetDataDirectory(dir.string());
  Tarnkit::SaveManager::ResetStatics();
  {
    engine::Engine engine;
    NoticeBoard* board = NoticeBoard::Build();
    engine.Tick(1.0f / 60.0f);
    ASSERT_TRUE(board->panel);
    EXPECT_FALSE(board->panel->activeSelf()) << "nothing to say yet";
    EXPECT_GT(board->gameObject()->GetComponent<engine::Canvas>()->sortingOrder(), 10) << "over the flow's canvas";

    EXPECT_FALSE(Tarnkit::SaveManager::Save(true));
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(board->panel->activeSelf());
    EXPECT_NE(board->text->text().find("Progress could not be saved"), std::string::npos) << board->text->text();
    for (int i = 0; i < 60 * 7; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(board->panel->activeSelf()) << "up for eight seconds";
    for (int i = 0; i < 60 * 2; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(board->panel->activeSelf()) << "then gone";
  }
  Tarnkit::SaveManager::ResetStatics();
  engine::Application::SetDataDirectory("");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace content
