/*
 * Builds simple people out of mesh parts and poses them by rotating limb pivots and lowering the
 * hips. buildFigure hangs the torso, head and limbs under one "Hips" object, so moving the hips
 * carries the whole body. FigureAnimator keeps a state name and a phase; Play changes the state,
 * update advances the phase, and both end in applyPose, which works out the full pose afresh from
 * those two values.
 */
#include "game/passengers/figure.h"

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Proportions as fractions of the standing height.
constexpr float kLegLength = 0.47f;
constexpr float kTorsoLength = 0.33f;
constexpr float kHeadSize = 0.13f;
constexpr float kArmLength = 0.38f;
constexpr float kShoulderWidth = 0.24f;

// A limb that is not set or no longer exists is skipped, so a figure with missing parts still
// animates the rest.
void setPitch(const platform::ObjectHandle& limb, float deg) {
  if (auto* o = limb.get()) o->transform().setLocalEulerAngles({deg, 0, 0});
}

platform::GameObject* part(platform::Scene& scene, const char* name, platform::Transform* parent,
                           std::shared_ptr<platform::Mesh> mesh, const platform::Vec4& colour,
                           const platform::Vec3& at) {
  platform::GameObject* o = scene.createObject(name, parent);
  o->transform().setLocalPosition(at);
  o->addComponent<platform::MeshRenderer>(std::move(mesh), platform::Material::make(colour));
  return o;
}

}  // namespace

// Asking again for the current state keeps the phase, so a repeated "Walk" does not make the legs
// jump. The pose is applied at once instead of waiting for the next update.
void FigureAnimator::Play(const std::string& state) {
  if (state != kWalk && state != kSitting && state != kIdle) return;
  if (state != state_) phase_ = 0;
  state_ = state;
  applyPose();
}

// Handles that are already set are kept; only the empty ones are searched for by name. Play may
// run before this, in which case the limbs take their pose here.
void FigureAnimator::start() {
  auto find = [this](platform::ObjectHandle& h, const char* name) {
    if (h) return;
    if (auto* t = transform().findDeep(name)) h = t->gameObject().handle();
  };
  find(leftLeg, "LeftLeg");
  find(rightLeg, "RightLeg");
  find(leftArm, "LeftArm");
  find(rightArm, "RightArm");
  find(hips, "Hips");
  applyPose();
}

void FigureAnimator::update() {
  // speed scales the phase, not the pose: at speed 2 a stride takes half of walkCycle_s.
  phase_ += time().deltaTime() * speed;
  applyPose();
}

void FigureAnimator::applyPose() {
  // The rest position is stored once, before the first sink is applied. Each pose is measured from
  // it, so sitting for many frames does not lower the hips further each time.
  if (auto* h = hips.get(); h && !hipsRestKnown_) {
    hipsRest_ = h->transform().localPosition();
    hipsRestKnown_ = true;
  }
  float sink = 0;
  if (state_ == kWalk) {
    // A cycle of zero or less would break the division below, so one second is used instead.
    float cycle = walkCycle_s > 0 ? walkCycle_s : 1;
    // With the defaults, a phase of 0.25 s gives s = 1: left leg 28, right leg -28, left arm -22,
    // right arm 22 degrees. Half a cycle later the signs are swapped.
    float s = std::sin(kTwoPi * phase_ / cycle);
    setPitch(leftLeg, legSwing_deg * s);
    setPitch(rightLeg, -legSwing_deg * s);
    // Arms swing against the leg on their side.
    setPitch(leftArm, -armSwing_deg * s);
    setPitch(rightArm, armSwing_deg * s);
  } else if (state_ == kSitting) {
    setPitch(leftLeg, -90);
    setPitch(rightLeg, -90);
    setPitch(leftArm, -40);
    setPitch(rightArm, -40);
    sink = sitDrop_m;
  } else {
    // Idle: the arms drift up to 3 degrees each way over a period of 4 s at speed 1.
    float sway = 3 * std::sin(kTwoPi * phase_ / 4.0f);
    setPitch(leftLeg, 0);
    setPitch(rightLeg, 0);
    setPitch(leftArm, sway);
    setPitch(rightArm, -sway);
  }
  // Written in the standing states too, with a sink of 0, so that leaving the seat brings the hips
  // back up. With a rest height of 0.82 m and the default drop, a seated figure's hips are at 0.37
  // m.
  if (auto* h = hips.get(); h && hipsRestKnown_) {
    h->transform().setLocalPosition(hipsRest_ - platform::Vec3(0, sink, 0));
  }
}

FigureStyle figureStyle(int index) {
  static const std::vector<FigureStyle> looks = {
      {{0.20f, 0.40f, 0.80f, 1}, {0.15f, 0.15f, 0.20f, 1}, {0.93f, 0.78f, 0.65f, 1}, 1.75f},
      {{0.80f, 0.25f, 0.20f, 1}, {0.30f, 0.25f, 0.20f, 1}, {0.55f, 0.38f, 0.26f, 1}, 1.68f},
      {{0.95f, 0.80f, 0.25f, 1}, {0.20f, 0.30f, 0.45f, 1}, {0.85f, 0.66f, 0.50f, 1}, 1.62f},
      {{0.30f, 0.65f, 0.35f, 1}, {0.35f, 0.35f, 0.35f, 1}, {0.40f, 0.28f, 0.20f, 1}, 1.82f},
      {{0.60f, 0.30f, 0.70f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.96f, 0.84f, 0.72f, 1}, 1.58f},
  };
  int n = static_cast<int>(looks.size());
  // The double remainder keeps negative indexes in range: with five looks, 7 gives 2, and -1 gives
  // -1, then 4, the last look.
  return looks[static_cast<std::size_t>(((index % n) + n) % n)];
}

platform::GameObject* buildFigure(platform::Scene& scene, const std::string& name,
                                  const FigureStyle& style, platform::Transform* parent) {
  namespace mesh = platform::meshes;
  // Heights of 0.5 m or less fall back to 1.75 m; the part sizes below scale with h.
  const float h = style.height_m > 0.5f ? style.height_m : 1.75f;
  const float leg = kLegLength * h, torso = kTorsoLength * h, head = kHeadSize * h;
  const float arm = kArmLength * h, shoulders = kShoulderWidth * h;

  platform::GameObject* root = scene.createObject(name, parent);
  platform::Transform* rt = &root->transform();

  platform::GameObject* hips = scene.createObject("Hips", rt);
  // The hips sit one leg length above the root, which puts the feet at the root's origin.
  hips->transform().setLocalPosition({0, leg, 0});
  part(scene, "Torso", &hips->transform(), mesh::box({shoulders, torso, 0.22f * shoulders * 2}),
       style.shirt, {0, torso / 2, 0});
  part(scene, "Head", &hips->transform(), mesh::cylinder(head * 0.45f, head, 8), style.skin,
       {0, torso + head * 0.6f, 0});

  // Limbs hang from pivots at the joints, so a pitch of the pivot swings the whole limb.
  auto limb = [&](const char* pivotName, platform::Transform* on, float x, float y, float length,
                  float thickness, const platform::Vec4& colour) {
    platform::GameObject* pivot = scene.createObject(pivotName, on);
    pivot->transform().setLocalPosition({x, y, 0});
    part(scene, "Mesh", &pivot->transform(), mesh::cylinder(thickness, length, 6), colour,
         {0, -length / 2, 0});
    return pivot;
  };
  limb("LeftLeg", &hips->transform(), -shoulders * 0.25f, 0, leg, 0.06f * h, style.trousers);
  limb("RightLeg", &hips->transform(), shoulders * 0.25f, 0, leg, 0.06f * h, style.trousers);
  // The arm pivots are 0.6 of the shoulder width from the middle, just outside the torso's side at
  // 0.5.
  limb("LeftArm", &hips->transform(), -shoulders * 0.6f, torso * 0.95f, arm, 0.04f * h,
       style.shirt);
  limb("RightArm", &hips->transform(), shoulders * 0.6f, torso * 0.95f, arm, 0.04f * h,
       style.shirt);

  auto* anim = root->addComponent<FigureAnimator>();
  // The hips are handed over here; the four limbs are left for the animator to find by name on its
  // first frame, so the pivot names must match those in start().
  anim->hips = hips->handle();
  return root;
}
