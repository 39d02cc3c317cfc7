// Type descriptors, and the type tree that finds them by full name.
//
// A library derives a descriptor class for each of its types and leaks the one instance: nothing
// is ever taken out of the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kiv/KivAttr.h"
#include "kiv/LinkQueue.h"
#include "kiv/Ptr.h"
#include "kiv/String.h"

namespace Kiv {

class Dir;
class Entity;
class GenericIf;

class KivType : public PtrInterface {
 public:
  struct KivTypeFlags {
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
  };
  struct KivAttributeQ : LinkQueue<KivAttributeQ, unsigned int, KivAttr> {};

  // Throws a NameInUseException if another type has the name.
  static void typeNodeIs(KivType const* type, Name const& fullName);
  static bool hasTypeNode(Name const& fullName);
  // Throws a NotFoundException for an unknown name.
  static KivType const& typeNode(Name const& fullName);

  KivType(Name name, KivType* enclosingType, KivType* baseType, KivTypeFlags const& flags);

  Name const& name() const { return name_; }
  // The name in the type tree; the plain name until the type is entered there.
  Name const& fullName() const { return fullName_; }
  KivType* enclosingType() const { return enclosingType_; }
  KivType* baseType() const { return baseType_; }

  std::vector<Ptr<KivType>> const& derivedTypeQ() const { return derivedTypes_; }
  void derivedTypeQEnq(Ptr<KivType> const& type) { derivedTypes_.push_back(type); }

  // A write to typeFlags() takes effect with typeFlagsDoEmbeddedWriteConstraints().
  KivTypeFlags& typeFlags() { return writtenFlags_; }
  void typeFlagsDoEmbeddedWriteConstraints() { effectiveFlags_ = writtenFlags_; }
  KivTypeFlags const& effectiveTypeFlags() const { return effectiveFlags_; }

  std::size_t size() const { return size_; }
  void sizeIs(std::size_t size) { size_ = size; }

  bool hasGenericIfSupport() const { return hasGenericIfSupport_; }
  void hasGenericIfSupportIs(bool support) { hasGenericIfSupport_ = support; }

  std::vector<Name> const& constructorArgNameQ() const { return argumentNames_; }
  std::vector<Name> const& constructorArgTypeQ() const { return argumentTypes_; }
  void constructorArgNameQEnq(Name name) { argumentNames_.push_back(std::move(name)); }
  void constructorArgTypeQEnq(Name type) { argumentTypes_.push_back(std::move(type)); }

  KivAttr& attributeScope() const { return *scope_; }
  KivAttributeQ const& attributeQ() const { return attributes_; }
  void attributeQEnq(Ptr<KivAttr> const& attribute) { attributes_.enq(attribute); }

  // The generic side of a type. Each throws a TypeException unless the descriptor overrides it.
  virtual Ptr<Entity> newEntity(Name const& name, Dir* dir) const;
  // A new object, from the arguments of the type's constructor.
  virtual Ptr<PtrInterface> genericIf(GenericIf const* arguments, bool unused) const;
  // An adapter over the object that a text names (see strepToValue).
  virtual Ptr<GenericIf> genericIf(String8 const& text, bool readOnly) const;
  // An adapter over the object; over null when it is null or of another type.
  virtual Ptr<GenericIf> genericIf_(PtrInterface* object, bool readOnly) const;

 private:
  [[noreturn]] void throwNoGenericIf() const;

  Name name_;
  mutable Name fullName_;
  KivType* enclosingType_;
  KivType* baseType_;
  KivTypeFlags writtenFlags_;
  KivTypeFlags effectiveFlags_;
  std::size_t size_ = 0;
  bool hasGenericIfSupport_ = false;
  std::vector<Ptr<KivType>> derivedTypes_;
  std::vector<Name> argumentNames_;
  std::vector<Name> argumentTypes_;
  Ptr<KivAttr> scope_ = make<KivAttr>();
  KivAttributeQ attributes_;
};

// Would make the compiler emit a member function for a debugger's sake; nothing to do here.
inline void forcePointerAccessH(void const* /*memberFunctionPointer*/) {}

}  // namespace Kiv
