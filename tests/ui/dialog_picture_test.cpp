// A dialog over a screen drawn offscreen by the game's own drawing: the translated texts and buttons in
// English and in the non-Latin language, and the pictures where the layout puts them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sprite_atlas.h"
#include "render/atlas_sprites.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/gameplay_screen.h"

namespace freerun::ui {
namespace {

struct Language {
  const char* code;
  const char* title;
  const char* quit;
  const char* cancel;
  const char* font;
};

class DialogPictureTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    localization_ = LocalizationManager::Init();
    ASSERT_NE(localization_, nullptr);
    localization_->ChangeLocale(GetParam().code);
    // The screens' wallets read the save: one kept in memory (its warning that it is is not this test's).
    ASSERT_NE(UserDataManager::Init(UserDataSettings{}), nullptr);
    log_.Clear();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
    std::string error;
    target_ = engine::SdlOffscreenRenderer::Create({1280, 720}, error);
    ASSERT_NE(target_, nullptr) << error;
    target_->SetSpriteResolver(&sprites_);
    target_->SetFontFolders({"/usr/share/fonts/truetype/dejavu"});
    // The screens' wallets read the save (kept in memory, which it warns of).
    UserDataManager::Init(UserDataSettings{});
    log_.Clear();
    manager_ = BuildInterface(*engine_, {1280, 720});
  }
  void TearDown() override {
    manager_.reset();
    engine_.reset();
    target_.reset();
    UserDataManager::Clear();
    LocalizationManager::Clear();
    ResourceManager::SetRoot(savedRoot_);
  }

  // Pixels in the rectangle whose colour is close to `color`.
  int CountNear(int x0, int y0, int x1, int y1, engine::Pixel color) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Pixel p = *target_->PixelAt(x, y);
        count += std::abs(p.r - color.r) < 40 && std::abs(p.g - color.g) < 40 && std::abs(p.b - color.b) < 40;
      }
    }
    return count;
  }

  engine::LogCapture log_;
  std::filesystem::path savedRoot_;
  LocalizationManager* localization_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  SpriteAtlasCache atlases_;
  render::AtlasSprites sprites_{atlases_};
  std::unique_ptr<engine::SdlOffscreenRenderer> target_;
  std::unique_ptr<ScreenManager> manager_;
};

TEST_P(DialogPictureTest, QuitQuestionShowsItsTranslatedTextsAndButtons) {
  const Language& language = GetParam();
  // A screen under the dialog: a band of colour across the canvas.
  engine::Object* screen = manager_->ViewObject<GameplayScreen>();
  engine::Object& band = MakeWidget(*screen, "band");
  band.GetComponent<uikit::RectTransform>()->Place({0.5f, 1}, {1280, 200}, {0, -100});
  band.AddComponent<uikit::Image>().color = {0.2f, 0.6f, 0.3f, 1};
  manager_->Show<GameplayScreen>(false, false);
  manager_->Popup<QuitStoryPopup>();
  engine_->RunFrame();

  engine::Object& popup = *manager_->ViewObject<QuitStoryPopup>();
  const auto text = [&](const char* path) { return popup.Find(path)->GetComponent<uikit::Label>(); };
  EXPECT_EQ(text("Panel/Title")->text, language.title);
  EXPECT_EQ(text("Panel/QuitButton/Label")->text, language.quit);
  EXPECT_EQ(text("Panel/CancelButton/Label")->text, language.cancel);
  EXPECT_EQ(text("Panel/Title")->font, language.font);

  target_->BeginFrame();
  UiRoot::Instance()->Draw(*target_);
  target_->EndFrame();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::string("freerun_dialog_") + language.code + ".png");
  std::string error;
  ASSERT_TRUE(target_->SavePng(file, error)) << error;

  // The panel (640 x 340 at the centre) in its violet, the warm Quit button at its lower right, the title's
  // light letters across its top, and the screen's band, dimmed by the shade, below it.
  EXPECT_GT(CountNear(340, 220, 940, 500, {0x2E, 0x21, 0x4A, 255}), 40000);
  EXPECT_GT(CountNear(670, 430, 870, 490, {0xF0, 0x8A, 0x4B, 255}), 4000);
  EXPECT_GT(CountNear(380, 225, 900, 285, {0xFF, 0xC4, 0x6B, 255}), 800);
  const engine::Pixel band_ = *target_->PixelAt(100, 680);
  EXPECT_GT(band_.g, band_.r);
  EXPECT_LT(band_.g, 0.6 * 255 * 0.5);
  EXPECT_EQ(log_.Errors(), 0);
  EXPECT_EQ(log_.Warnings(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogPictureTest,
                         ::testing::Values(Language{"eng", "Leave the run?", "Quit", "Cancel", "DejaVuSans-Bold"},
                                           Language{"rus", "Прервать забег?", "Выйти", "Отмена",
                                                    "DejaVuSansCondensed-Bold"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace freerun::ui
