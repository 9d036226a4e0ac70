#pragma once
// The level scene's "level started" event for the traffic pool: on its first frame, once the
// level set-up has created and placed the bus, it hands the bus to the pool and builds it, with
// as many cars and as large spawn bursts as the "Traffic" setting asks for.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class TrafficPool;

class TrafficPoolStarter : public platform::Component {
 public:
  platform::Ref<TrafficPool> pool;
  void start() override;
};
