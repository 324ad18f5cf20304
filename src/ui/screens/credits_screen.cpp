#include "ui/screens/credits_screen.h"

#include "engine/engine.h"
#include "ui/framework/canvas.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/menu_layout.h"

namespace freerun::ui {

CreditsScreen::CreditsScreen(ScreenManager& manager) : Screen(manager) {
  BackButton.PressedAction = [this] { screenManager.Show<LobbyScreen>(true, false); };
}

void CreditsScreenView::Init(CreditsScreen& screen) {
  BackButton->onClick += [&screen] {
    const Action action = screen.BackButton.PressedAction;
    if (action) action();
  };
}

uikit::RectTransform* CreditsRoll::Transform() const { return GetObject().GetComponent<uikit::RectTransform>(); }

void CreditsRoll::OnEnable() { Restart(); }

void CreditsRoll::Restart() {
  uikit::RectTransform* transform = Transform();
  if (!transform) return;
  // Anchored at the parent's bottom edge by its top edge: the roll starts just out of sight.
  transform->anchorMin.y = transform->anchorMax.y = 1;
  transform->pivot.y = 0;
  transform->anchoredPosition.y = 0;
}

void CreditsRoll::Update() {
  uikit::RectTransform* transform = Transform();
  if (!transform) return;
  transform->anchoredPosition.y -= speed * static_cast<float>(GetEngine().Time().DeltaTime());
  const float parentHeight = transform->ParentRect().height;
  // Past the top once its bottom edge has risen above the parent's top.
  if (-transform->anchoredPosition.y > parentHeight + transform->Size().y) Restart();
}

engine::Object& MakeCreditsScreenView(engine::Object& parent) {
  engine::Object& root = menu::ScreenRoot(parent, CreditsScreen::kViewPath);
  CreditsScreenView& view = root.AddComponent<CreditsScreenView>();
  menu::Heading(root, "credits_title");
  view.BackButton = &menu::BackButton(root);
  // The roll moves inside a masked window under the heading.
  engine::Object& window = layout::Widget(root, "Window", {0.5f, 0.5f}, {900, 520}, {0, 50});
  window.AddComponent<uikit::RectMask>();
  uikit::Label& roll = layout::Caption(window, "Roll", {0.5f, 1}, {860, 900}, 30);
  roll.verticalAlign = engine::TextVerticalAlign::Top;
  layout::Translated(roll, "credits_text");
  roll.GetObject().AddComponent<CreditsRoll>();
  return root;
}

}  // namespace freerun::ui
