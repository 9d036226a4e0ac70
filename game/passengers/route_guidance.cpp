/*
 * Fades a material's opacity frame by frame and uses that to run the direction arrow in an endless
 * cycle. DirectionHelper starts with chevron 0, and each fade's completion callback calls
 * fadeNext() with the following index, so an arrow has one fade running at a time.
 * buildDirectionArrow() creates the children in the order the cycle visits them. IgnoreCollision
 * stands apart and sets one physics rule.
 */
#include "game/passengers/route_guidance.h"

#include <algorithm>

#include "game/state/zone_tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace {

constexpr int kChevrons = 3;

// The target and callback are taken by value because the coroutine goes on after its caller has
// returned.
platform::Sequence fadeSequence(platform::Component* owner,
                                platform::Ref<platform::MeshRenderer> target, float to,
                                float duration_s, std::function<void()> onComplete) {
  auto* r = target.get();
  if (!r || !r->material) co_return;
  const float from = r->material->color.a;
  float elapsed = 0;
  while (elapsed < duration_s) {
    co_await platform::WaitFrames{1};
    // Looked up again after every wait, since the renderer may have gone while the sequence was
    // suspended.
    r = target.get();
    if (!r || !r->material) co_return;
    elapsed += owner->time().deltaTime();
    // Fading from 0.25 to 1 over 0.8 s, 0.4 s gives k = 0.5 and an opacity of 0.625. The cap stops
    // a long last frame from overshooting.
    float k = duration_s > 0 ? std::min(1.0f, elapsed / duration_s) : 1.0f;
    r->material->setAlpha(from + (to - from) * k);
  }
  // With no duration the loop never runs, so the target value is set here without waiting a frame.
  if (duration_s <= 0) r->material->setAlpha(to);
  if (onComplete) onComplete();
}

}  // namespace

void fadeOpacity(platform::Component& owner, platform::Ref<platform::MeshRenderer> target, float to,
                 float duration_s, std::function<void()> onComplete) {
  owner.startSequence(
      fadeSequence(&owner, std::move(target), to, duration_s, std::move(onComplete)));
}

void DirectionHelper::fetchSprites() {
  TargetSprites.clear();
  const auto& children = transform().children();
  for (int i = 0; i < kChevrons && i < static_cast<int>(children.size()); ++i) {
    // A child without a renderer still takes a slot, which keeps list positions equal to chevron
    // numbers.
    TargetSprites.emplace_back(
        children[static_cast<std::size_t>(i)]->gameObject().getComponent<platform::MeshRenderer>());
  }
}

void DirectionHelper::start() {
  fadeNext(0);
}

void DirectionHelper::fadeNext(int index) {
  fetchSprites();
  current_ = index;
  // Wraps round: 0, 1, 2, then 0 again.
  const int next = (index + 1) % kChevrons;
  if (index < static_cast<int>(TargetSprites.size()) &&
      TargetSprites[static_cast<std::size_t>(index)]) {
    fadeOpacity(*this, TargetSprites[static_cast<std::size_t>(index)], 1.0f, fadeDuration_s,
                [this, next] { fadeNext(next); });
  } else {
    // A chevron without a sprite still takes its turn, so the rhythm stays the same.
    invoke(kSkipCall, fadeDuration_s, [this, next] { fadeNext(next); });
  }
}

platform::GameObject* buildDirectionArrow(platform::Scene& scene, const std::string& name,
                                          platform::Transform* parent, const platform::Vec4& colour,
                                          float startAlpha) {
  // One chevron: a V of two bars, 1.6 m wide, 0.5 m thick, its tip towards +Z.
  const std::vector<platform::Vec2> outline = {{0, 0.5f}, {0.8f, -0.3f},  {0.8f, -0.8f},
                                               {0, 0},    {-0.8f, -0.8f}, {-0.8f, -0.3f}};
  auto mesh = platform::meshes::extrude(outline, 0.02f);
  platform::GameObject* root = scene.createObject(name, parent);
  for (int i = 0; i < kChevrons; ++i) {
    platform::GameObject* c = scene.createObject("Chevron" + std::to_string(i), &root->transform());
    // The chevrons sit at z = 0, 1.1 and 2.2 m, 3 cm above the root.
    c->transform().setLocalPosition({0, 0.03f, 1.1f * static_cast<float>(i)});
    // The mesh is shared but each chevron needs its own material: the fade changes the material's
    // alpha, so a shared one would fade all three together.
    auto material = platform::Material::makeUnlit(colour, name + " chevron");
    material->setAlpha(startAlpha);
    material->receivesFog = false;
    c->addComponent<platform::MeshRenderer>(mesh, material);
  }
  root->addComponent<DirectionHelper>();
  return root;
}

void IgnoreCollision::awake() {
  if (auto* physics = engine().module<platform::PhysicsWorld>()) {
    physics->ignoreLayerCollision(zone_tags::kIgnoredLayerA, zone_tags::kIgnoredLayerB, true);
  }
}
