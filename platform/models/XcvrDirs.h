// The directories of transceiver configurations and statuses. A cell directory makes and owns the
// entities of one kind on one card; the "all" directories list entities of any kind.
#pragma once

#include <string_view>

#include "kiv/Dir.h"
#include "kiv/Typed.h"
#include "models/XcvrConfig.h"
#include "models/XcvrStatus.h"

namespace Xcvr {

// Config is the concrete kind, so callers get back the full type, for example an SfpConfig with
// its diagnostics configuration, and need no cast.
template <class Self, class Config>
class CellConfig : public Kiv::Typed<Self, Kiv::Entity> {
 public:
  using CellConfig::Typed::Typed;

  Kiv::NamedCollection<Config> const& xcvrConfig() const { return configs_; }
  // A configuration is made from its name alone, so Config must have a constructor that takes just
  // that. The details are set on the result.
  Kiv::Ptr<Config> xcvrConfigIs(Kiv::Name const& name) { return configs_.findOrMake(name); }

 private:
  Kiv::NamedCollection<Config> configs_;
};

template <class Self, class Status>
class CellStatus : public Kiv::Typed<Self, Kiv::Entity> {
 public:
  using CellStatus::Typed::Typed;

  Kiv::NamedCollection<Status> const& xcvrStatus() const { return statuses_; }
  // Takes the arguments of the status's constructor.
  Kiv::Ptr<Status> xcvrStatusIs(Kiv::Name const& name, auto const&... arguments) {
    // The arguments differ by kind. The pluggable kinds take a configuration, an attenuation
    // table, the swappability, an Xgc and a slot directory value, while Rj45Status and MboStatus
    // take the first three. A wrong list shows up as a compile error at the call.
    return statuses_.findOrMake(name, arguments...);
  }

 private:
  Kiv::NamedCollection<Status> statuses_;
};

// Takes its constructors from the template, so a name is enough to make one. FruUtil needs that,
// as it creates the directory from a type name and a name.
struct SfpCellConfig final : CellConfig<SfpCellConfig, SfpConfig> {
  // FruUtil compares the requested type name with this text, so it must differ from the name of
  // every other directory in its list.
  static constexpr std::string_view kTypeName = "Xcvr::SfpCellConfig";
  using CellConfig::CellConfig;
};

struct SfpCellStatus final : CellStatus<SfpCellStatus, SfpStatus> {
  static constexpr std::string_view kTypeName = "Xcvr::SfpCellStatus";
  using CellStatus::CellStatus;
};

struct Rj45CellConfig final : CellConfig<Rj45CellConfig, Rj45Config> {
  static constexpr std::string_view kTypeName = "Xcvr::Rj45CellConfig";
  using CellConfig::CellConfig;
};

// Pairs with Rj45CellConfig: the configuration is made there first, because the status takes it in
// its constructor.
struct Rj45CellStatus final : CellStatus<Rj45CellStatus, Rj45Status> {
  static constexpr std::string_view kTypeName = "Xcvr::Rj45CellStatus";
  using CellStatus::CellStatus;
};

struct QsfpCellConfig final : CellConfig<QsfpCellConfig, QsfpConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::QsfpCellConfig";
  using CellConfig::CellConfig;
};

struct QsfpCellStatus final : CellStatus<QsfpCellStatus, QsfpStatus> {
  static constexpr std::string_view kTypeName = "Xcvr::QsfpCellStatus";
  using CellStatus::CellStatus;
};

struct MboCellConfig final : CellConfig<MboCellConfig, MboConfig> {
  static constexpr std::string_view kTypeName = "Xcvr::MboCellConfig";
  using CellConfig::CellConfig;
};

// The MboConfig passed to xcvrStatusIs should already hold its channel mappings, since the new
// status counts them once.
struct MboCellStatus final : CellStatus<MboCellStatus, MboStatus> {
  static constexpr std::string_view kTypeName = "Xcvr::MboCellStatus";
  using CellStatus::CellStatus;
};

struct Cfp2CellConfig final : CellConfig<Cfp2CellConfig, Cfp2Config> {
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2CellConfig";
  using CellConfig::CellConfig;
};

struct Cfp2CellStatus final : CellStatus<Cfp2CellStatus, Cfp2Status> {
  static constexpr std::string_view kTypeName = "Xcvr::Cfp2CellStatus";
  using CellStatus::CellStatus;
};

// Members are held as the common base XcvrConfig, which lets the kinds stand side by side. What a
// reader gets is that base, and it needs a cast to reach what is particular to a kind.
class AllConfigDir final : public Kiv::Typed<AllConfigDir, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::AllConfigDir";

  using Typed::Typed;

  Kiv::NamedCollection<XcvrConfig> const& xcvrConfig() const { return configs_; }
  // Takes an entity that already exists, unlike xcvrConfigIs of a cell directory, which takes a
  // name. The entity listed here is the cell directory's own and not a second one.
  void xcvrConfigIs(Kiv::Ptr<XcvrConfig> const& config) { configs_.memberIs(config); }

 private:
  Kiv::NamedCollection<XcvrConfig> configs_;
};

class AllStatusDir final : public Kiv::Typed<AllStatusDir, Kiv::Entity> {
 public:
  static constexpr std::string_view kTypeName = "Xcvr::AllStatusDir";

  using Typed::Typed;

  Kiv::NamedCollection<XcvrStatus> const& xcvrStatus() const { return statuses_; }
  // Adding a status leaves the ready flag as it is.
  void xcvrStatusIs(Kiv::Ptr<XcvrStatus> const& status) { statuses_.memberIs(status); }

  // A plain flag that starts false and changes only through readyIs. The directory does not work
  // it out from its members, so the caller decides when the list counts as ready, and nobody is
  // called when it changes.
  bool ready() const { return ready_; }
  void readyIs(bool ready) { ready_ = ready; }

 private:
  Kiv::NamedCollection<XcvrStatus> statuses_;
  bool ready_ = false;
};

}  // namespace Xcvr
