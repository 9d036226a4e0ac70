/*
 * Turns a pooled traffic car template into an overtaking one by building the pooled car, adding a
 * second driver and handing it the wheels and middle sensor the first driver already holds. Tuning
 * is applied last, on each build.
 */
#include "game/traffic/overtaking_cars.h"

#include "game/traffic/vehicle_traffic_handler.h"
#include "game/traffic/vehicle_traffic_overtake.h"
#include "platform/core/game_object.h"

platform::Template overtakingCarTemplate(const TrafficCarModel& model,
                                         const OvertakingCarTuning& tuning) {
  platform::Template pooled = trafficCarTemplate(model);
  // Both captures are copies, so the template does not depend on the arguments' lifetime.
  return {"Overtaking" + model.name, [pooled, tuning](platform::Scene& scene) {
            platform::GameObject* car = pooled.build(scene);
            car->setName("Overtaking" + car->name());
            auto* pooledDriver = car->getComponent<Vehicle_TrafficHandler>();
            auto* driver = car->addComponent<VehicleTrafficOverTake>();
            if (pooledDriver) {
              pooledDriver->setEnabled(false);
              // Order is front left, front right, back left, back right.
              driver->wheelColliders = {pooledDriver->WC_FL, pooledDriver->WC_FR,
                                        pooledDriver->WC_BL, pooledDriver->WC_BR};
              driver->frontMiddleSensor = pooledDriver->F_MidSensor;
            }
            driver->maxSpeed = tuning.maxSpeed_kmh;
            driver->maxSteerAngle = tuning.maxSteerAngle_deg;
            driver->sensorLength = tuning.sensorLength_m;
            driver->maxTorque = tuning.maxTorque_Nm;
            driver->nodeReached_m = tuning.nodeReached_m;
            return car;
          }};
}
