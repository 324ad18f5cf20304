/*
 * Assembles round picture buttons for the play screens, each a button object with a picture
 * centred on it that lets touches through. SwitchButton extends IconButton with a second,
 * crossed-out state and returns both states for the caller to switch.
 */
#include "ui/screens/play_layout.h"

#include "engine/object.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/play_art.h"

namespace freerun::ui::layout {

uikit::Image& Picture(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                      const char* atlas, engine::Vec2 offset) {
  uikit::Image& image = Widget(parent, std::move(name), anchor, size, offset).AddComponent<uikit::Image>();
  image.SetSprite(atlas);
  image.raycastTarget = false;
  return image;
}

uikit::Button& IconButton(engine::Object& parent, std::string name, engine::Vec2 anchor, float size, const char* icon,
                          engine::Vec2 offset) {
  engine::Object& object = Widget(parent, std::move(name), anchor, {size, size}, offset);
  object.AddComponent<uikit::Image>().SetSprite(art::kRoundButton);
  uikit::Button& button = object.AddComponent<uikit::Button>();
  Picture(object, "Icon", {0.5f, 0.5f}, {size * 0.6f, size * 0.6f}, icon);
  return button;
}

SwitchPictures SwitchButton(engine::Object& parent, std::string name, engine::Vec2 anchor, float size, const char* icon,
                            engine::Vec2 offset) {
  SwitchPictures pictures;
  pictures.button = &IconButton(parent, std::move(name), anchor, size, icon, offset);
  engine::Object& button = pictures.button->GetObject();
  // Relies on IconButton naming its picture "Icon"; a change of that name there would make this
  // lookup fail. The picture is then renamed after the state it stands for.
  pictures.enabled = button.Find("Icon");
  pictures.enabled->SetName("Enabled");
  // The icon and its cross share one parent, so a single SetActive shows or hides the pair. Both
  // states are left as created, so the caller must choose which one shows.
  engine::Object& disabled = MakeWidget(button, "Disabled");
  Picture(disabled, "Icon", {0.5f, 0.5f}, {size * 0.6f, size * 0.6f}, icon);
  Picture(disabled, "Cross", {0.5f, 0.5f}, {size * 0.7f, size * 0.7f}, art::kCrossed);
  pictures.disabled = &disabled;
  return pictures;
}

}  // namespace freerun::ui::layout
