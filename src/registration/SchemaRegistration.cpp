/*
 * Describes each type in the library's list to the framework's introspection registry, once, when
 * the registry is ready. It first sees to it that the descriptors exist; then each type gets its
 * size, its constructor parameters, copies of its base's attributes and lastly its own rows. A
 * table turns the role of a row into flags and into one of two ways of defining the attribute.
 * Registration and descriptor requests call each other, and a flag set before the first request
 * ends that recursion.
 */
#include "registration/SchemaRegistration.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kiv/IntrospectionReactor.h"
#include "registration/LibraryTypes.h"

namespace Xcvr {
namespace {

using Kiv::IntrospectionReactor;
using Schema::Role;
using Schema::Row;

// A plain attribute is defined by the registry in one call. A scoped one is built up in the type's
// attribute scope, and then announced.
enum class Route { plain, scoped };

// The registry gives these numbers their meaning; the library only knows which go with a role.
struct RoleData {
  Role role;
  Route route;
  Kiv::KivAttr::AttrFlags flags;
  unsigned int flavour;  // The introspection flags if plain, the attribute kind if scoped.
};

// Every role except `unregistered` has its entry here. registerAttribute relies on finding one, so
// a new role needs a new entry.
constexpr RoleData kRoles[] = {
    {Role::activity, Route::plain, {0x08000001, 0x400}, 0},
    {Role::notifier, Route::plain, {0x08220001, 0x400}, 0},
    {Role::name, Route::plain, {0x00220001, 0x400}, 0},
    {Role::key, Route::plain, {0x00200001, 0x400}, 0},
    {Role::ownerParameter, Route::plain, {0x18220109, 0x40000400}, 2},
    {Role::referenceParameter, Route::plain, {0x08220109, 0x40000400}, 2},
    {Role::valueParameter, Route::plain, {0x00220109, 0x40000400}, 2},
    {Role::state, Route::plain, {0x00220103, 0x400}, 2},
    {Role::input, Route::plain, {0x08220143, 0x400}, 2},
    {Role::handler, Route::plain, {0x00020001, 0x400}, 8},
    {Role::method, Route::scoped, {0x00020001, 0x400}, 8},
    {Role::methodWithResult, Route::scoped, {0x00020001, 0x410}, 8},
    {Role::child, Route::scoped, {0x08220103, 0x10000400}, 2},
    {Role::collection, Route::scoped, {0x09a20143, 0x10000400}, 0x22},
    {Role::frameworkMethod, Route::scoped, {0x00000001, 0x400}, 8},
};

constexpr std::uint32_t kEntityTypeFlag = 0x08000000;  // In the second word.

// Never cleared again, so the registration runs at most once in a process, even if it ends in an
// exception.
constinit bool registered = false;

// The configuration may be absent as well as inactive. Either one puts the registration off to a
// later call.
bool isReady(IntrospectionReactor const& registry) {
  return registry.config() && registry.config()->active;
}

// In alphabetical order, which is therefore the order in which missing descriptors are created.
void requestDescriptors() {
  // Entity belongs to the framework and is not in the library's list, so it is requested on its
  // own.
  Kiv::Entity::_fwkType();
  forcePointerAccess<Kiv::Entity>();

  // Sorts a copy, because the list is constant and registerSchema goes through it in loading order
  // afterwards.
  std::vector<LibraryType> types(libraryTypes().begin(), libraryTypes().end());
  std::ranges::sort(types, {}, &LibraryType::fullName);
  for (LibraryType const& type : types) {
    // Called for its effect of filling an empty slot; the result is not needed here.
    type.descriptor();
    type.forcePointerAccess();
  }
}

// The types give the count, because `names` always has eight entries and those past the given
// names are null. With two parameters, only entries 0 and 1 are read.
void forEachParameter(Schema::Parameters const& parameters, auto const& visit) {
  for (std::size_t i = 0; i < parameters.types.size(); ++i) {
    visit(Kiv::Name(parameters.names.at(i)), Kiv::Name(parameters.types[i]));
  }
}

class TypeRegistration {
 public:
  // Holds references only, which is enough because registerSchema uses each object within a single
  // statement.
  TypeRegistration(IntrospectionReactor& registry, LibraryType const& type)
      : registry_(registry), type_(type), descriptor_(*type.descriptor()) {}

  void run() const {
    registry_.handleType(&descriptor_, type_.baseDescriptor());
    descriptor_.sizeIs(type_.size);
    if (type_.isEntity) {
      setEntityTypeFlag();
    }
    descriptor_.hasGenericIfSupportIs(true);
    registerConstructorParameters();
    inheritAttributes();
    for (Row const& row : type_.rows) {
      registerAttribute(row);
    }
    registry_.handleScopeExit();
  }

 private:
  void setEntityTypeFlag() const {
    // The bit is written straight into the word, so the constraints have to be run by hand
    // afterwards. A word of 0x400 becomes 0x08000400; if the bit is already set, neither step
    // happens.
    if ((descriptor_.typeFlags().word1 & kEntityTypeFlag) == 0) {
      descriptor_.typeFlags().word1 |= kEntityTypeFlag;
      descriptor_.typeFlagsDoEmbeddedWriteConstraints();
    }
  }

  void registerConstructorParameters() const {
    forEachParameter(type_.constructorParameters,
                     [&](Kiv::Name const& name, Kiv::Name const& type) {
                       descriptor_.constructorArgNameQEnq(name);
                       descriptor_.constructorArgTypeQEnq(type);
                     });
  }

  void inheritAttributes() const {
    using Iterator = Kiv::KivType::KivAttributeQ::IteratorConst;
    for (Iterator inherited(type_.baseDescriptor()->attributeQ()); inherited; inherited.advance()) {
      announce(inherited->copyFor(descriptor_));
    }
  }

  void registerAttribute(Row const& row) const {
    // kRoles has no entry for this role, so the row must be left out before the lookup. The
    // reactors' "notifier" row ends here.
    if (row.role == Role::unregistered) {
      return;
    }
    RoleData const& role = *std::ranges::find(kRoles, row.role, &RoleData::role);
    if (role.route == Route::plain) {
      // The row's parameters are not passed on, and nothing is lost by that: rows with a plain
      // role have none.
      registry_.defNoninstantiatingAttr(&descriptor_, Kiv::Name(row.name), row.type(), nullptr,
                                        role.flags, role.flavour, row.id);
    } else {
      announce(defineInScope(row, role));
    }
  }

  Kiv::Ptr<Kiv::KivAttr> defineInScope(Row const& row, RoleData const& role) const {
    constexpr char const* kKeyAttribute = "name";
    bool const keyed = row.role == Role::collection;
    Kiv::Name const name(row.name);
    Kiv::KivAttr& scope = descriptor_.attributeScope();

    scope.attrDel(name);
    // Only a collection has a key; for a child or a method this stays null.
    Kiv::Ptr<Kiv::KivAttr> const key = keyed ? scope.attr(kKeyAttribute) : nullptr;
    Kiv::Ptr<Kiv::KivAttr> attribute =
        scope.attrIs(name, row.type(), key.ptr(), nullptr, role.flags, row.id);
    if (keyed) {
      attribute->keyTypeIs(Kiv::Name::_fwkType());
    }
    // For a child or a collection these are the parameters of the function that creates the
    // member, for a method its own.
    forEachParameter(row.parameters, [&](Kiv::Name const& parameter, Kiv::Name const& type) {
      attribute->parameterNameQEnq(parameter);
      attribute->parameterTypeQEnq(type);
    });
    if (keyed) {
      attribute->keyAttrNameIs(kKeyAttribute);
    }
    attribute->kindIs(role.flavour);
    return attribute;
  }

  // Serves the inherited copies and the scoped rows. Plain rows do not pass through here.
  void announce(Kiv::Ptr<Kiv::KivAttr> const& attribute) const {
    descriptor_.attributeQEnq(attribute);
    registry_.handleAttr(attribute);
    registry_.handleAttrContextExit();
  }

  IntrospectionReactor& registry_;
  LibraryType const& type_;
  Kiv::KivType& descriptor_;
};

void registerSchema() {
  if (registered) {
    return;
  }
  Kiv::Ptr<IntrospectionReactor> const registry = IntrospectionReactor::global();
  // `registered` is still false at this point, so a later call tries again. Until then
  // requestDescriptor creates single descriptors without any registration.
  if (!isReady(*registry)) {
    return;
  }
  // Set first: each request for a missing descriptor comes back here.
  registered = true;

  requestDescriptors();
  registry->handleNameSpace("Xcvr");
  for (LibraryType const& type : libraryTypes()) {
    TypeRegistration(*registry, type).run();
  }
  registry->handleScopeExit();
}

}  // namespace
}  // namespace Xcvr

void kivInitXcvrFruPluginHelper() { Xcvr::registerSchema(); }
