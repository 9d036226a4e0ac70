#pragma once
// HighwaySections: the endless road. A fixed ring of equal sections lies end to end along +Z;
// whenever the bus is more than KeepBehind_m past the start of the rearmost section, that
// section (its road, scenery, marker, lane nodes and spawn zone, all children of its root) is
// moved to the front of the ring, renumbered, and its lanes joined to the section it now
// follows. Nothing is created or destroyed while driving.
//
// With 14 sections of 100 m and KeepBehind_m = 340 a section comes round 1060 m or more ahead
// of the bus (beyond the 950 m fog, so it never appears in view), and the road reaches at least
// 240 m behind the bus.
//
// Lanes: Sections[i].lanes[l] holds lane l's nodes in driving order (LaneDirections[l] = +1
// runs along +Z, -1 against it). The last node of a +Z lane leads to the first node of the same
// lane in the next section; the last node of a -Z lane to the first of the previous section. The
// ends of the ring are dead ends: a traffic car reaching one goes back to the pool. When a
// section moves, every traffic car heading for one of its nodes goes back to the pool too.
//
// The fog is the road's: on the first frame it is switched on to end at FogEnd_m, whatever the
// level controller decided from the career level.
//
// Section numbers: Sections[i].marker->A counts sections from the start of the run (the first
// section is 0); moving a section ahead adds the ring's size to it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class ChunkChanging;

class HighwaySections : public platform::Component {
 public:
  static HighwaySections* Instance;

  struct Section {
    platform::ObjectHandle root;
    platform::Ref<ChunkChanging> marker;
    std::vector<std::vector<platform::ObjectHandle>> lanes;  // each carries a Traffic_Node
  };

  std::vector<Section> Sections;  // along +Z, rearmost first, as built
  std::vector<int> LaneDirections;
  float SectionLength_m = 100;
  float KeepBehind_m = 340;
  platform::ObjectHandle Player;  // the bus; SimpleCarController::Instance's when not set
  // The fog that hides a section coming round: on, linear, clear to FogStart_m and whole from
  // FogEnd_m (short of the nearest new section). Set on the first frame, after the level
  // controller's own fog rule (which follows the career level) has run.
  float FogStart_m = 140;
  float FogEnd_m = 950;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // Moves the rearmost section to the front (what update does when the bus is far enough on).
  void recycleRearSection();

  // Read-outs.
  int sectionsMoved() const { return moved_; }
  float rearStart_m() const;  // Z of the ring's rear edge
  float frontEnd_m() const;   // Z of its front edge
  const Section& rear() const { return Sections[static_cast<std::size_t>(rear_)]; }
  const Section& front() const;
  // The number of the section that spans z (may lie outside the ring), counting from the start.
  int sectionNumberAt(float z) const;
  // Traffic cars sent back to the pool because their section moved.
  int carsReturned() const { return carsReturned_; }

 private:
  void join(Section& behind, Section& ahead);
  void part(Section& behind, Section& ahead);
  void returnCarsBoundFor(const Section& s);
  std::size_t ringIndex(int k) const { return static_cast<std::size_t>(k) % Sections.size(); }

  int rear_ = 0;  // index in Sections of the rearmost section
  int moved_ = 0;
  int carsReturned_ = 0;
  float firstStart_m_ = 0;  // Z of section 0's start
};
