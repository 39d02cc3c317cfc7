// The registry to which libraries describe their types, and from which a host reads them back.
//
// A description nests: a namespace holds types, a type holds attributes. A call that is out of
// place in that nesting fails a check.
#pragma once

#include <vector>

#include "kiv/KivAttr.h"
#include "kiv/KivType.h"
#include "kiv/Ptr.h"

namespace Kiv {

// Libraries register only while the registry has a configuration that is active.
struct IntrospectionConfig final : PtrInterface {
  bool active = true;
};

class IntrospectionReactor final : public PtrInterface {
 public:
  struct TypeRecord {
    Name fullName;
    Ptr<KivType const> type;
    Ptr<KivType const> base;
    std::vector<Ptr<KivAttr>> attributes;
  };

  static Ptr<IntrospectionReactor> global();

  Ptr<IntrospectionConfig> const& config() const { return config_; }
  void configIs(Ptr<IntrospectionConfig> const& config) { config_ = config; }

  // In order of registration.
  std::vector<TypeRecord> const& types() const { return types_; }
  bool hasOpenScope() const { return scope_ != Scope::none; }

  void handleNameSpace(char const* name);
  // Throws a NameInUseException for a type that is described a second time.
  void handleType(Ptr<KivType const> const& type, Ptr<KivType const> const& base);
  void handleAttr(Ptr<KivAttr> const& attribute);
  void handleAttrContextExit();
  void handleScopeExit();

  // Defines an attribute in the owner's scope and queue, and announces it here.
  Ptr<KivAttr> defNoninstantiatingAttr(Ptr<KivType> const& owner, Name const& name,
                                       Ptr<KivType> const& type, Ptr<KivType> const& keyType,
                                       KivAttr::AttrFlags const& flags,
                                       KivAttr::KivAttrIntrospectionFlags introspectionFlags,
                                       AttributeId id);

 private:
  enum class Scope { none, nameSpace, type, attribute };

  void moveScope(Scope from, Scope to);

  Ptr<IntrospectionConfig> config_ = make<IntrospectionConfig>();
  Scope scope_ = Scope::none;
  Name nameSpace_;
  std::vector<TypeRecord> types_;
};

}  // namespace Kiv
