#pragma once
// ChallengeUIController: the menu's challenge list. When created it opens the challenges played
// so far from "CompleteChallenges": the locks over challenges 1 .. n are hidden and the n - 1
// progress segments between them filled. Challenge k's button is at index k - 1 of
// ChallengesButtons (its lock overlay); fills[k - 1] joins challenge k to challenge k + 1.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Image;
}

class ChallengeUIController : public platform::Component {
 public:
  std::vector<platform::ObjectHandle> ChallengesButtons;  // lock overlays, in challenge order
  std::vector<platform::Ref<platform::Image>> fills;
  int unlockedCount = 0;

  void start() override;
  void onEnable() override { refresh(); }
  // Draws the locks and fills again from "CompleteChallenges" (the list shown again after a
  // challenge, without a scene load in between).
  void refresh();
};

// The challenge preparation that the list's buttons and `citybus --challenge N` share: stores
// "CurrentChallenge" = index, the weather of its group ("Weather" 0 up to challenge 3, 1 up to
// 6, 2 beyond) and "PD_CurrentLevel" = 1, and puts the gameplay scene in level mode 1.
void prepareChallenge(int index);
