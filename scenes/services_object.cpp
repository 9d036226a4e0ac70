/*
 * Makes one object in the persistent scene, gives it both service components and passes the data
 * directory on to the analytics.
 */
#include "scenes/services_object.h"

#include "game/services/analytics.h"
#include "game/services/my_pkg_manager.h"
#include "platform/core/engine.h"

namespace scenes {

platform::GameObject* buildServicesObject(platform::Engine& engine,
                                          const std::filesystem::path& dataDirectory) {
  platform::GameObject* o = engine.persistentScene().createObject("PkgManager");
  o->addComponent<MyPkgManager>();
  o->addComponent<Analytics>();
  engine.persistentScene().flushPending();  // the services exist before the first scene wakes
  // Instance is read after the flush; while it is null the directory is not passed on.
  if (Analytics::Instance) Analytics::Instance->setDataDirectory(dataDirectory);
  return o;
}

}  // namespace scenes
