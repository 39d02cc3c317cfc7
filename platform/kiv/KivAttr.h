// The description of one attribute of a type. An attribute can also be a scope, which owns further
// attributes by name; every descriptor has one. Descriptors are never destroyed, so an attribute
// points to them uncounted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "kiv/Notifiee.h"
#include "kiv/Ptr.h"
#include "kiv/String.h"

namespace Kiv {

class Value;

class KivAttr final : public PtrInterface {
 public:
  struct AttrFlags {
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
  };
  using KivAttrIntrospectionFlags = unsigned int;
  // Reads an attribute that the framework itself defines, from an object that has it.
  using Reader = Value (*)(PtrInterface const& object);

  struct Definition {
    Name name;
    KivType const* type = nullptr;
    AttrFlags flags;
    AttributeId id = 0;
    Ptr<KivAttr> first;
    Ptr<KivAttr> second;
    KivAttrIntrospectionFlags introspectionFlags = 0;
    std::optional<unsigned int> kind;
    KivType const* keyType = nullptr;
    Name keyAttrName;
    std::vector<Name> parameterNames;
    std::vector<Name> parameterTypes;
    Reader reader = nullptr;
  };

  KivAttr() = default;
  explicit KivAttr(Definition definition) : definition_(std::move(definition)) {}

  Definition const& definition() const { return definition_; }

  void introspectionFlagsIs(KivAttrIntrospectionFlags flags) {
    definition_.introspectionFlags = flags;
  }
  void kindIs(unsigned int kind) { definition_.kind = kind; }
  void keyTypeIs(KivType const* type) { definition_.keyType = type; }
  void keyAttrNameIs(Name name) { definition_.keyAttrName = std::move(name); }
  void parameterNameQEnq(Name name) { definition_.parameterNames.push_back(std::move(name)); }
  void parameterTypeQEnq(Name type) { definition_.parameterTypes.push_back(std::move(type)); }
  void readerIs(Reader reader) { definition_.reader = reader; }

  // A new attribute with the same definition, in the scope of a derived type.
  Ptr<KivAttr> copyFor(KivType& derived) const;

  // As a scope. Look-up and deletion give nothing for an unknown name; creating an attribute under
  // a name that is taken throws a NameInUseException.
  Ptr<KivAttr> attr(Name const& name) const;
  Ptr<KivAttr> attrIs(Name const& name, Ptr<KivType> const& type, KivAttr* first, KivAttr* second,
                      AttrFlags const& flags, AttributeId id);
  Ptr<KivAttr> attrDel(Name const& name);

 private:
  Ptr<KivAttr> define(Definition definition);

  Definition definition_;
  std::map<Name, Ptr<KivAttr>> members_;
};

}  // namespace Kiv
