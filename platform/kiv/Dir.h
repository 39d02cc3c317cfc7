// Collections of entities by name, and the directory built on one. Both own their members.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kiv/Entity.h"
#include "kiv/Typed.h"

namespace Kiv {

template <class T>
class NamedCollection {
 public:
  // Empty when no member has the name.
  Ptr<T> operator[](Name const& name) const {
    auto const found = members_.find(name);
    return found == members_.end() ? nullptr : found->second;
  }

  std::size_t size() const { return members_.size(); }

  std::vector<Ptr<T>> sorted() const {
    std::vector<Ptr<T>> result;
    result.reserve(size());
    for (auto const& [name, member] : members_) {
      result.push_back(member);
    }
    std::ranges::sort(result, {}, [](Ptr<T> const& member) { return member->name().view(); });
    return result;
  }

  // Replaces a member of the same name.
  void memberIs(Ptr<T> const& member) { members_.insert_or_assign(member->name(), member); }

  // The member of that name; a missing one is made from the name and the arguments.
  template <class... Args>
  Ptr<T> findOrMake(Name const& name, Args const&... arguments) {
    Ptr<T> member = (*this)[name];
    if (!member) {
      member = make<T>(name, arguments...);
      memberIs(member);
    }
    return member;
  }

  // The removed member; empty when there was none.
  Ptr<T> memberDel(Name const& name) {
    auto const node = members_.extract(name);
    return node ? node.mapped() : nullptr;
  }

 private:
  std::unordered_map<Name, Ptr<T>, StringHash> members_;
};

class Dir : public Typed<Dir, Entity> {
 public:
  static constexpr std::string_view kTypeName = "Kiv::Dir";

  using Typed::Typed;

  // Makes the entity a child, in the place of any other of its name.
  template <class T>
  Ptr<T> entityIs(Ptr<T> entity) {
    children_.memberIs(entity);
    entity->parentIs(this);
    return entity;
  }

  void entityDel(Name const& name) { children_.memberDel(name); }

 private:
  Ptr<Entity> child(Name const& name) const override { return children_[name]; }

  NamedCollection<Entity> children_;
};

}  // namespace Kiv
