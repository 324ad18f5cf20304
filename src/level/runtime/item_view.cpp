#include "level/runtime/item_view.h"

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"

namespace freerun {

namespace {

struct ItemTemplate {
  std::string_view name;
  std::string_view atlas;
  std::string_view atlasEnd;
  // The text's place above the item.
  engine::Vec3 textPosition;
};

constexpr ItemTemplate kTemplates[] = {
    {ItemGO::kScoreItem, "LevelContent/Animations/bonus_idle", "LevelContent/Animations/bonus_collect",
     {0, -70, -1}},
    {ItemGO::kCoinItem, "LevelContent/Animations/coin_idle", "LevelContent/Animations/coin_collect", {0, -50, -1}},
};

const ItemTemplate& FindTemplate(std::string_view name) {
  for (const ItemTemplate& t : kTemplates) {
    if (t.name == name) return t;
  }
  return kTemplates[0];
}

}  // namespace

ItemGO::ItemGO(std::string_view templateName) {
  const ItemTemplate& t = FindTemplate(templateName);
  atlas = t.atlas;
  atlasEnd = t.atlasEnd;
  templateTextPos_ = t.textPosition;
}

void ItemGO::Awake() {
  engine::Engine& engine = GetEngine();
  engine::Object& sprite = engine.CreateObject("Sprite", &GetObject());
  auto& renderer = sprite.AddComponent<engine::SpriteRenderer>();
  renderer.flipY = true;
  spriteRenderer_ = renderer;
  engine::Object& text = engine.CreateObject("Text", &GetObject());
  text.SetLocalPosition(templateTextPos_);
  text.SetActive(false);
  textMesh_ = text;
}

void ItemGO::Init() {
  if (engine::Object* text = textMesh_.Get()) defaultTextPos_ = text->LocalPosition();
  Reset();
}

void ItemGO::Reset() {
  Play(atlas, ViewAnimation::kEndless);
  rise_.Kill();
  if (engine::Object* text = textMesh_.Get()) {
    text->SetActive(false);
    text->SetLocalPosition(defaultTextPos_);
  }
}

void ItemGO::PlayEnd(int value) {
  text_ = "+" + std::to_string(value);
  Play(atlasEnd, 1);
  engine::Object* text = textMesh_.Get();
  if (!text) return;
  text->SetActive(true);
  rise_.Kill();
  const float from = text->LocalPosition().y;
  engine::Ref<engine::Object> textRef = *text;
  rise_ = GetEngine()
              .Tweens()
              .Float(from, from + kTextRise, kTextRiseSeconds,
                     [textRef](float y) {
                       if (engine::Object* o = textRef.Get()) {
                         engine::Vec3 p = o->LocalPosition();
                         p.y = y;
                         o->SetLocalPosition(p);
                       }
                     })
              .SetOwner(*text)
              .OnComplete([textRef] {
                if (engine::Object* o = textRef.Get()) o->SetActive(false);
              });
}

void ItemGO::SetColor(const Color& color) {
  if (engine::SpriteRenderer* renderer = spriteRenderer_.Get()) renderer->color = {color.r, color.g, color.b, color.a};
}

void ItemGO::Play(const std::string& atlasName, int iterations) {
  animation_ = {atlasName, iterations, true};
  if (engine::SpriteRenderer* renderer = spriteRenderer_.Get()) {
    renderer->atlas = atlasName;
    renderer->frame.clear();
  }
}

}  // namespace freerun
