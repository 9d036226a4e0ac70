#pragma once
// One garage bus: the model the showroom shows and its catalogue values.

#include "platform/core/template.h"

struct Bus {
  platform::Template BusModel;
  float speed = 0.0f;            // catalogue top speed, km/h
  float acceleration = 0.0f;     // catalogue rating
  float handling = 0.0f;         // catalogue rating
  float fuelConsumption = 0.0f;  // catalogue rating
  int passengerCapacity = 0;     // seats
  int comfort = 0;               // catalogue rating
  int price = 0;                 // coins
  bool purchased = false;
};
