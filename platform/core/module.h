#pragma once
// An engine module (physics, rendering, sound, input, interface) hooks into the frame at fixed
// points. The core knows modules only through this interface.

namespace platform {

class Engine;
class Scene;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Before anything else in the frame: poll input, read devices.
  virtual void beginFrame(Engine&) {}
  // After the fixed updates of one fixed step: step the simulation, then deliver its events.
  virtual void fixedStep(Engine&, float /*dt*/) {}
  // After late update: draw the world.
  virtual void render(Engine&) {}
  // After the components' onGui: draw and hit-test the interface.
  virtual void gui(Engine&) {}
  // After destroys, before a scene switch.
  virtual void endFrame(Engine&) {}
  virtual void sceneUnloading(Engine&, Scene&) {}
  virtual void sceneActivated(Engine&, Scene&) {}
  virtual void shutdown(Engine&) {}
};

}  // namespace platform
