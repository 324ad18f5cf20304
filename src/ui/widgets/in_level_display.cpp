/*
 * Builds the level's overlay from code and hands each call of the level on to the widget that does
 * the work. Create makes the canvas, the labels and the pictures first, then the components that
 * drive them, and stores pointers to both in the display. The other methods use those pointers
 * without a null check, so a display has to come from Create. Each frame LateUpdate passes the
 * level's pause state to the message.
 */
#include "ui/widgets/in_level_display.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "level/play/level_main_controller.h"
#include "render/level_view.h"
#include "ui/framework/canvas.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/bot_icon.h"
#include "ui/widgets/message_on_screen.h"
#include "ui/widgets/play_art.h"
#include "ui/widgets/trick_description.h"
#include "ui/widgets/tutorial_ui_controller.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// Over the level, under the interface's screens.
constexpr int kSortOrder = UiRoot::kSortOrder - 16;

uikit::Label& Text(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size, float fontSize) {
  uikit::Label& label = layout::Caption(parent, std::move(name), anchor, size, fontSize);
  label.color = {1, 1, 1, 1};
  return label;
}

// The picture is no target for the pointer, so it does not take presses meant for what lies under
// it.
uikit::Image& Picture(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                      const char* atlas) {
  uikit::Image& image = layout::Widget(parent, std::move(name), anchor, size).AddComponent<uikit::Image>();
  image.SetSprite(atlas);
  image.raycastTarget = false;
  return image;
}

}  // namespace

InLevelDisplay& InLevelDisplay::Create(engine::Scene& scene, engine::ViewportSize viewport) {
  engine::Object& root = scene.CreateObject(kObjectName);
  root.AddComponent<uikit::RectTransform>();
  uikit::Canvas& canvas = root.AddComponent<uikit::Canvas>();
  InLevelDisplay& display = root.AddComponent<InLevelDisplay>();
  display.canvas_ = &canvas;
  // Must follow the assignment of canvas_, which SetViewport dereferences.
  display.SetViewport(viewport);

  uikit::Label& message = Text(root, "Message", {0.5f, 0.22f}, {1100, 140}, 40);
  display.message_ = &root.AddComponent<MessageOnScreen>(&message);

  // Low enough that, risen, it stays clear of a message of two lines.
  uikit::Label& trick = Text(root, "Trick", {0.5f, 0.58f}, {800, 120}, 36);
  display.trick_ = &root.AddComponent<TrickDescription>(&trick);

  // The hint: its text and its hand over the track, switched together while the level is held.
  engine::Object& tutorial = MakeWidget(root, "Tutorial");
  engine::Object& hintText = MakeWidget(tutorial, "Hint");
  // The hint under the hand's whole way.
  uikit::Label& text = Text(hintText, "Text", {0.5f, 0.8f}, {900, 110}, 32);
  text.color = art::kCream;
  engine::Object& hand = MakeWidget(tutorial, "Swipe");
  uikit::Image& track = Picture(hand, "Track", {0.5f, 0.5f}, {80, 240}, art::kSwipeTrack);
  uikit::Image& handPicture = Picture(hand, "Hand", {0.5f, 0.5f}, {96, 96}, art::kHand);
  display.tutorial_ = &tutorial.AddComponent<TutorialUIController>(&text, &handPicture.Transform(), &track, &hand,
                                                                    &hintText);
  display.tutorialObject_ = &tutorial;
  tutorial.SetActive(false);

  uikit::Image& marker = Picture(root, "Hunter Marker", {0, 0.5f}, {84, 84}, art::kHunterMarker);
  marker.Transform().pivot = {0, 0.5f};
  // Hidden here because BotIcon starts with its visible flag false; the flag and the object have
  // to agree, or its first change of visibility would be skipped.
  marker.GetObject().SetActive(false);
  display.bots_ = &root.AddComponent<BotIcon>(&marker.Transform(), root.GetComponent<uikit::RectTransform>(), &marker,
                                               render::LevelView::kViewHeight);
  return display;
}

void InLevelDisplay::SetViewport(engine::ViewportSize viewport) {
  // The cast comes before the division, so 1920 by 1080 gives about 1.78 and not 1. A window
  // without height counts as aspect 0, which avoids a division by zero and takes the narrow case
  // below.
  const float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 0;
  canvas_->matchWidthOrHeight = aspect >= UiRoot::kDefaultMaxAspect ? 1.0f : 0.0f;
  canvas_->SetViewport(viewport);
}

void InLevelDisplay::Draw(engine::Renderer& renderer) const { canvas_->Draw(renderer, kSortOrder); }

void InLevelDisplay::LateUpdate() {
  const LevelMainController* level = LevelMainController::current();
  // Set anew each frame, so the message is released as soon as the pause ends, and also when there
  // is no current level.
  message_->SetHeld(level && level->pauseRender());
}

void InLevelDisplay::ShowMessage(std::string_view text, int timeInFrame, const Color& color, bool fadeIn,
                                 bool fadeOut) {
  message_->Show(text, timeInFrame, color, fadeIn, fadeOut);
}

void InLevelDisplay::ShowTrick(std::string_view trickName, std::string_view score) { trick_->Show(trickName, score); }

void InLevelDisplay::ShowTrickNotBuy() { trick_->ShowTrickNotBuy(); }

void InLevelDisplay::ShowTutorialKey(const KeyVariables& key, std::string_view description) {
  // The object is activated before the key is shown, since SetTutorialVisible ignores calls while
  // it is inactive.
  tutorialObject_->SetActive(true);
  // A hint hidden while the level was held, and released with its area during a reload, shows again.
  tutorial_->SetVisible(true);
  tutorial_->ShowKey(key, description);
}

void InLevelDisplay::HideTutorial() {
  // The widget is reset before its object goes inactive, so the next hint does not start from the
  // state of this one.
  tutorial_->Reset();
  tutorialObject_->SetActive(false);
}

void InLevelDisplay::SetTutorialVisible(bool value) {
  // With no hint up, a pause or resume of the level changes nothing here; ShowTutorialKey makes
  // the hint visible itself.
  if (tutorialObject_->ActiveSelf()) tutorial_->SetVisible(value);
}

void InLevelDisplay::InitBots(std::span<ModelHuman* const> bots) { bots_->Init(bots); }

void InLevelDisplay::RenderBots() { bots_->Render(); }

}  // namespace freerun::ui
