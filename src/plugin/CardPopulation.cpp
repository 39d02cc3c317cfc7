// Turning a card's inventory into tracked slots: the steps at the level of the card.
#include <set>
#include <string_view>

#include "plugin/FruPluginHelper.h"
#include "plugin/Required.h"
#include "plugin/SlotKinds.h"
#include "plugin/SlotPopulation.h"

namespace Xcvr {
namespace {

// One run over one card. Each step leaves its result in a field or in `context_`, and later steps
// read it from there, so the order of the calls in `run` is part of the logic.
class CardPopulation {
 public:
  explicit CardPopulation(FruPluginHelper& plugin) : plugin_(&plugin) {}

  void run() {
    findRoots();
    findCardDirs();
    findCells(kindsOnCard());
    createCardTest();
    findSharedDirs();
    // By now the context holds the card's, the cells' and the shared directories as well as the
    // slice id. Each slot is given the same context.
    for (auto const& [id, slot] : context_.slotDir->slot()) {
      populateSlot(*plugin_, context_, slot);
    }
    context_.card.status->readyIs(true);
    context_.shared.status->readyIs(true);
  }

 private:
  static Kiv::Ptr<Kiv::Dir> subdir(Kiv::Dir const& parent, std::string_view name) {
    return requiredAs<Kiv::Dir>(parent.entity<Kiv::Entity>(Kiv::Name(name)), "the directory \"",
                                name, "\" in \"", parent.name(), "\"");
  }

  // Usable only once `fruUtil` and `slotDir` are in the context, which is why `findCardDirs` sets
  // both before it asks for the first directory.
  Kiv::Ptr<Kiv::Entity> hardwareDir(Kiv::Ptr<Kiv::Dir> const& parent, std::string_view type) const {
    return context_.fruUtil->newStyleHardwareDir(parent, Kiv::String8(type), context_.slotDir);
  }

  // `T` serves twice: its type name selects the directory to ask for, and the result is then
  // required to be a `T`.
  template <class T>
  Kiv::Ptr<T> cardDir(Kiv::Ptr<Kiv::Dir> const& root) const {
    return requiredCardDir<T>(hardwareDir(root, T::kTypeName), root->name());
  }

  template <class T>
  Kiv::Ptr<T> sharedDir(char const* path) const {
    return requiredAs<T>(xcvrDir_->entity(Kiv::EntityUriPath(path)), "the directory \"", path,
                         "\"");
  }

  void findRoots() {
    xcvrDir_ = required(plugin_->xcvrDir(), "xcvrDir");
    configRoot_ = subdir(*xcvrDir_, "config");
    statusRoot_ = subdir(*xcvrDir_, "status");
  }

  void findCardDirs() {
    context_.fruUtil = required(plugin_->fruUtil(), "fruUtil");
    context_.slotDir = required(plugin_->slotDir(), "slotDir");
    context_.card = {cardDir<AllConfigDir>(configRoot_), cardDir<AllStatusDir>(statusRoot_)};
  }

  // Collects each kind once, so a card with 32 slots of a single kind yields one entry, and a card
  // without slots yields an empty set.
  std::set<SlotKind const*> kindsOnCard() const {
    std::set<SlotKind const*> kinds;
    for (auto const& [id, slot] : context_.slotDir->slot()) {
      SlotKind const* const kind = slotKindOf(*slot);
      if (!kind) {
        rejectSlotType(*slot, "Unknown Xcvr type");
      }
      kinds.insert(kind);
    }
    return kinds;
  }

  // Walks the table of kinds rather than the set, so the lookups follow the table's order and not
  // that of pointer values. Membership is tested by address: `slotKindOf` has to return pointers
  // into `kSlotKinds`. For a kind that the card lacks, no directory is looked up.
  void findCells(std::set<SlotKind const*> const& kinds) {
    for (SlotKind const& kind : kSlotKinds) {
      auto const cellDir = [&](Kiv::Dir const& root, DirType const& type) {
        return type.require(hardwareDir(subdir(root, kind.directory), type.name),
                            Kiv::String8::concat({root.name(), "/", kind.directory}));
      };
      if (kinds.contains(&kind)) {
        context_.cells[&kind] = {cellDir(*configRoot_, kind.cellConfigType),
                                 cellDir(*statusRoot_, kind.cellStatusType)};
      }
    }
  }

  // Keeps the directory and the slice id in the context before creating the card's own test, so
  // both are there when the slots are populated.
  void createCardTest() {
    context_.xcvrDiagsDir = required(plugin_->diagsDir(), "diagsDir")->subdirIs("xcvr"_s);
    context_.sliceId =
        required(context_.fruUtil->fruBase(context_.slotDir), "the card's FRU base")->sliceId();
    plugin_->doCreateTopLevelDiags(context_.xcvrDiagsDir, context_.sliceId);
  }

  void findSharedDirs() {
    context_.shared = {sharedDir<AllConfigDir>("config/all"),
                       sharedDir<AllStatusDir>("status/all")};
  }

  // The plug-in and the inputs are held for the run, whatever its notifiees do meanwhile.
  Kiv::Ptr<FruPluginHelper> const plugin_;
  Kiv::Ptr<Kiv::Dir> xcvrDir_;
  Kiv::Ptr<Kiv::Dir> configRoot_;
  Kiv::Ptr<Kiv::Dir> statusRoot_;
  PopulationContext context_;
};

}  // namespace

// The temporary lasts until the end of the statement, so the references it holds are released only
// after `run` has returned or thrown.
void FruPluginHelper::doPopulateHardware() { CardPopulation(*this).run(); }

}  // namespace Xcvr
