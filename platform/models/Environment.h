// The device's temperature sensors: one table of configurations and one of statuses, by name.
#pragma once

#include <string_view>
#include <utility>

#include "kiv/Dir.h"
#include "kiv/Typed.h"

namespace Units {

using Celsius = double;

}  // namespace Units

namespace Environment::Temperature {

// The position is fixed at construction, while the description and the target can be replaced
// later. Those two setters are plain assignments, so a change calls nobody.
class TempSensorConfig final : public Kiv::Entity {
 public:
  enum class TempSensorPosition { other = 0 };

  TempSensorConfig(Kiv::Name name, TempSensorPosition position)
      : Entity(std::move(name)), position_(position) {}

  TempSensorPosition position() const { return position_; }

  Kiv::String8 const& description() const { return description_; }
  void descriptionIs(Kiv::String8 description) { description_ = std::move(description); }

  Units::Celsius targetTemperature() const { return target_; }
  void targetTemperatureIs(Units::Celsius const& target) { target_ = target; }

 private:
  TempSensorPosition position_;
  Kiv::String8 description_;
  // Zero is also a real temperature, so a reader cannot tell a target that was left alone from one
  // set to 0.
  Units::Celsius target_ = 0;
};

class TempSensorStatus final : public Kiv::Entity {
 public:
  enum class HwStatus { unknown = 0, ok = 1 };

  using Entity::Entity;

  HwStatus hwStatus() const { return hwStatus_; }
  void hwStatusIs(HwStatus status) { hwStatus_ = status; }

 private:
  // Stays unknown until hwStatusIs is called, so a new sensor does not pass for a working one.
  HwStatus hwStatus_ = HwStatus::unknown;
};

// Args are what a new Sensor takes besides its name.
template <class Self, class Sensor, class... Args>
class SensorTable : public Kiv::Typed<Self, Kiv::Entity> {
 public:
  using SensorTable::Typed::Typed;

  Kiv::NamedCollection<Sensor> const& tempSensor() const { return sensors_; }
  Kiv::Ptr<Sensor> tempSensor(Kiv::Name const& name) const { return sensors_[name]; }
  // Args belongs to the table and not to this call, so each table has one fixed signature: Config
  // takes a name and a position, Status a name alone.
  Kiv::Ptr<Sensor> tempSensorIs(Kiv::Name const& name, Args... arguments) {
    return sensors_.findOrMake(name, arguments...);
  }
  Kiv::Ptr<Sensor> tempSensorDel(Kiv::Name const& name) { return sensors_.memberDel(name); }

 private:
  Kiv::NamedCollection<Sensor> sensors_;
};

// The last template argument has to match what TempSensorConfig's constructor takes after the
// name, because tempSensorIs hands it on to the making of the sensor.
struct Config final : SensorTable<Config, TempSensorConfig, TempSensorConfig::TempSensorPosition> {
  static constexpr std::string_view kTypeName = "Environment::Temperature::Config";
  using SensorTable::SensorTable;
};

struct Status final : SensorTable<Status, TempSensorStatus> {
  static constexpr std::string_view kTypeName = "Environment::Temperature::Status";
  using SensorTable::SensorTable;
};

}  // namespace Environment::Temperature
