/*
 * Carries out generic requests on an object by finding the schema row of the attribute and running
 * the function which that row holds for the operation. An attribute without a row is looked for in
 * the base descriptor, and can then only be read. Each request first takes a counted pointer to
 * the object, so an adapter over null refuses before anything is looked up. For the plug-in, a
 * forwarder also turns its notifications into calls to a watcher with an attribute's name and a
 * key.
 */
#include "registration/Adapter.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "kiv/Errors.h"

namespace Xcvr {
namespace {

using Operation = Kiv::GenericIf::Operation;

// Ties an operation to the row member that serves it and to the end of the error message used when
// that member is empty. The member pointer lets one expression in apply() serve all operations.
struct Access {
  Operation operation;
  GenericFunction Schema::Row::*function;
  std::string_view refusal;
};

// apply() uses the result of its search untested, so every Operation needs an entry. Writing to a
// row without a write function, for example, gives the callee's name followed by " is read-only".
constexpr Access kAccesses[] = {
    {Operation::read, &Schema::Row::read, " cannot be read"},
    {Operation::write, &Schema::Row::write, " is read-only"},
    {Operation::invoke, &Schema::Row::invoke, " cannot be invoked"},
    {Operation::instantiate, &Schema::Row::instantiate, " cannot be instantiated"},
    {Operation::remove, &Schema::Row::remove, " cannot be removed"},
};

}  // namespace

Kiv::Ptr<Kiv::PtrInterface> SchemaAdapter::object() const {
  // A watcher may look at the plug-in while it is told of the removals that end it. After those
  // the plug-in cuts the link.
  Kiv::Ptr<Kiv::PtrInterface> target = type_.isEntity ? object_.ptrEvenIfDying() : object_.ptr();
  if (!target) {
    throw Kiv::NotFoundException(
        Kiv::String8::concat({"this adapter of ", type_.fullName, " is over null"}));
  }
  return target;
}

Kiv::Value SchemaAdapter::apply(Operation operation, Kiv::AttrRef const& attribute,
                                Arguments arguments) {
  // Held for the call, which may make the object's owner drop it.
  Kiv::Ptr<Kiv::PtrInterface> const target = object();
  Access const& access = *std::ranges::find(kAccesses, operation, &Access::operation);
  Schema::Row const* const row = findRow(attribute);
  // With no row, findInherited() supplies the name or throws, so an unknown attribute is reported
  // as not found even when the adapter is read-only.
  Kiv::String8 const callee = Kiv::String8::concat(
      {type_.fullName, "::", row ? row->name : findInherited(attribute).name.view()});
  // Keeps only a view of callee, which therefore has to be a local that outlives the call.
  GenericCall const call{target.ptr(), arguments, callee};

  // Looks at the operation alone, so invoking a function is refused here even if it would change
  // nothing.
  if (readOnly_ && operation != Operation::read) {
    throw Kiv::TypeException(callee + " can only be read through this adapter");
  }
  if (row && row->*access.function) {
    return (row->*access.function)(call);
  }
  // Inherited attributes offer a reader and nothing else; any other operation on them ends in the
  // refusal below.
  if (!row && operation == Operation::read) {
    checkArgumentCount(call, 0);
    return findInherited(attribute).reader(*target);
  }
  throw Kiv::TypeException(callee + access.refusal);
}

Schema::Row const* SchemaAdapter::findRow(Kiv::AttrRef const& attribute) const {
  auto const row = std::ranges::find_if(
      type_.rows, [&](Schema::Row const& each) { return attribute.matches(each.name, each.id); });
  if (row == type_.rows.end()) {
    return nullptr;
  }
  // A name counts only if the descriptor's attribute scope has it too, except in rows marked
  // unregistered. A request by identifier skips that test. A name that fails it gives null, which
  // sends apply() on to the inherited attributes.
  bool const needsScope = attribute.byName() && row->role != Schema::Role::unregistered;
  return needsScope && !type_.descriptor()->attributeScope().attr(attribute.name()) ? nullptr
                                                                                    : &*row;
}

Kiv::KivAttr::Definition const& SchemaAdapter::findInherited(Kiv::AttrRef const& attribute) const {
  using Iterator = Kiv::KivType::KivAttributeQ::IteratorConst;
  for (Iterator inherited(type_.baseDescriptor()->attributeQ()); inherited; inherited.advance()) {
    Kiv::KivAttr::Definition const& definition = inherited->definition();
    // Skipping definitions without a reader is what lets apply() call the reader of the result
    // untested.
    if (definition.reader && attribute.matches(definition.name, definition.id)) {
      return definition;
    }
  }
  throw Kiv::NotFoundException(
      Kiv::String8::concat({type_.fullName, " has no attribute ", attribute.printed()}));
}

// The notifiee is an object of its own, so that a watcher may drop its adapter while it is told.
class Adapter<FruPluginHelper>::Forwarder final : public FruPluginHelper::Notifiee {
 public:
  explicit Forwarder(Watcher watcher) : watcher_(std::move(watcher)) {}

 private:
  using P = FruPluginHelper;

  void onSlotDir() override { tell(P::kSlotDirId); }
  void onXcvrDir() override { tell(P::kXcvrDirId); }
  void onEnvTempConfig() override { tell(P::kEnvTempConfigId); }
  void onEnvTempStatus() override { tell(P::kEnvTempStatusId); }
  void onDiagsDir() override { tell(P::kDiagsDirId); }
  void onAttnTable() override { tell(P::kAttnTableId); }
  void onXgc() override { tell(P::kXgcId); }
  void onFruEntMib() override { tell(P::kFruEntMibId); }
  void onFruUtil() override { tell(P::kFruUtilId); }
  void onXcvrStatusReactor(Kiv::Name key) override { tell(P::kXcvrStatusReactorId, key); }
  void onSwizzlerStatusReactor(Kiv::Name key) override { tell(P::kSwizzlerStatusReactorId, key); }

  // The watcher receives the attribute's name, which the notifier supplies for the identifier.
  // Only the two reactor collections pass a key; the other notifications leave the default.
  void tell(Kiv::AttributeId attribute, Kiv::Name const& key = {}) const {
    watcher_(notifier()->attributeString(attribute), key);
  }

  Watcher watcher_;
};

void Adapter<FruPluginHelper>::watcherIs(Watcher watcher) {
  if (!watcher) {
    forwarder_ = nullptr;
    return;
  }
  // Throws over null before forwarder_ is touched, so a watcher set earlier stays in place.
  Kiv::Ptr<Kiv::PtrInterface> const plugin = object();
  forwarder_ = Kiv::make<Forwarder>(std::move(watcher));
  // The forwarder gets its notifier before it is registered, since tell() asks the notifier for
  // names.
  forwarder_->notifierIs(plugin);
  forwarder_->isRegisteredNotifieeIs(true);
}

}  // namespace Xcvr
