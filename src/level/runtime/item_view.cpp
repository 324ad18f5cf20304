/*
 * Shows an item with an idle animation and, when it is picked up, plays the collect animation
 * while a text rises and then hides. The template picked in the constructor gives the atlas names
 * and the text's place, from which Awake builds two child objects. Init records the text's place
 * for Reset to restore, so it needs Awake to have run. PlayEnd sets up the state of the rise, and
 * Update advances it frame by frame.
 */
#include "level/runtime/item_view.h"

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "level/build/animation_sprite.h"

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
  // An unknown name gets the first entry, so the order of the table matters.
  return kTemplates[0];
}

// The engine's tweens ease out by default; the text rises the same way.
constexpr engine::Ease kTextEase = engine::Ease::OutQuad;

}  // namespace

ItemGO::ItemGO(std::string_view templateName, SpriteAtlasCache* atlases) : atlases_(atlases) {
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
  auto& player = sprite.AddComponent<AnimationSprite>();
  player.FPS = kFramesPerSecond;
  animation_ = player;
  engine::Object& text = engine.CreateObject("Text", &GetObject());
  text.SetLocalPosition(templateTextPos_);
  text.SetActive(false);
  textMesh_ = text;
  idleFrames_ = FindSpriteAtlas(atlases_, atlas);
  endFrames_ = FindSpriteAtlas(atlases_, atlasEnd);
  // Logs the missing atlas once, for the view; its animations then show nothing.
  if (!idleFrames_ || !endFrames_) player.Init(nullptr, &renderer);
}

// The place is recorded before Reset, which moves the text to it; the other way round the text
// would lose its template's place.
void ItemGO::Init() {
  if (engine::Object* text = textMesh_.Get()) defaultTextPos_ = text->LocalPosition();
  Reset();
}

void ItemGO::Reset() {
  Play(idleFrames_, -1);
  rising_ = false;
  if (engine::Object* text = textMesh_.Get()) {
    text->SetActive(false);
    text->SetLocalPosition(defaultTextPos_);
  }
}

void ItemGO::PlayEnd(int value) {
  text_ = "+" + std::to_string(value);
  Play(endFrames_, 1);
  engine::Object* text = textMesh_.Get();
  if (!text) return;
  text->SetActive(true);
  rising_ = true;
  riseTime_ = 0;
  riseFrom_ = text->LocalPosition().y;
  // Update skips this frame, so the rise starts with the next frame's time step, whichever of the
  // two calls comes first in the frame.
  riseFrame_ = GetEngine().Time().FrameCount();
}

// The height is worked out from the start height and the total time, so rounding does not build up
// in the position. Halfway through the time, the quadratic ease-out has covered 0.75 of the rise.
void ItemGO::Update() {
  if (!rising_ || GetEngine().Time().FrameCount() == riseFrame_) return;
  riseTime_ += GetEngine().Time().DeltaTime();
  const double t = riseTime_ / kTextRiseSeconds;
  if (t < 1) {
    SetTextY(engine::Evaluate(kTextEase, riseFrom_, riseFrom_ + kTextRise, static_cast<float>(t)));
    return;
  }
  // The last time step usually overshoots the duration, so the text is put exactly at its end
  // height before it is hidden.
  SetTextY(riseFrom_ + kTextRise);
  rising_ = false;
  if (engine::Object* text = textMesh_.Get()) text->SetActive(false);
}

void ItemGO::SetTextY(float y) {
  if (engine::Object* text = textMesh_.Get()) {
    engine::Vec3 p = text->LocalPosition();
    p.y = y;
    text->SetLocalPosition(p);
  }
}

void ItemGO::SetColor(const Color& color) {
  if (engine::SpriteRenderer* renderer = spriteRenderer_.Get()) renderer->color = {color.r, color.g, color.b, color.a};
}

// Both animations share one player, so the iterations are set on each call. Without frames the
// player is not given new ones but switched off, so the previous animation does not run on.
void ItemGO::Play(const SpriteAtlas* frames, int iterations) {
  AnimationSprite* player = animation_.Get();
  if (!player) return;
  if (frames) player->Init(frames, spriteRenderer_.Get());
  player->Iterations = iterations;
  player->SetIsWork(frames != nullptr);
}

}  // namespace freerun
