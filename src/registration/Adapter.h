// The generic interface, T::GenericIf_, of each of the library's types.
//
// Whoever asked the descriptor for an adapter owns it. It does not keep its object alive. From
// the start of a reactor's destruction, and once a dying plug-in has announced its removals, it is
// an adapter over null, and refuses every request. The name of a type's own attribute is looked up
// in the descriptor's attribute scope, so it needs the registered schema; an identifier does not.
#pragma once

#include "kiv/GenericIf.h"
#include "plugin/FruPluginHelper.h"
#include "registration/LibraryTypes.h"

namespace Xcvr {

// Serves the rows of a type's schema.
class SchemaAdapter : public Kiv::GenericIf {
 protected:
  SchemaAdapter(LibraryType const& type, Kiv::PtrInterface* object, bool readOnly)
      : type_(type), object_(object), readOnly_(readOnly) {}

  // Throws when the adapter is over null.
  Kiv::Ptr<Kiv::PtrInterface> object() const;

 private:
  Kiv::Value apply(Operation operation, Kiv::AttrRef const& attribute, Arguments arguments) final;

  Schema::Row const* findRow(Kiv::AttrRef const& attribute) const;
  Kiv::KivAttr::Definition const& findInherited(Kiv::AttrRef const& attribute) const;

  LibraryType const& type_;
  Kiv::Link<Kiv::PtrInterface> object_;
  bool readOnly_;
};

template <class T>
class Adapter final : public SchemaAdapter {
 public:
  Adapter(LibraryType const& type, T* object, bool readOnly)
      : SchemaAdapter(type, object, readOnly) {}
};

// The plug-in object can also be watched.
template <>
class Adapter<FruPluginHelper> final : public SchemaAdapter {
 public:
  Adapter(LibraryType const& type, FruPluginHelper* object, bool readOnly)
      : SchemaAdapter(type, object, readOnly) {}

  void watcherIs(Watcher watcher) override;

 private:
  class Forwarder;

  Kiv::Ptr<FruPluginHelper::Notifiee> forwarder_;
};

}  // namespace Xcvr
