// For an entity that the host must supply.
#pragma once

#include <string_view>

#include "kiv/Entity.h"
#include "kiv/Errors.h"
#include "kiv/Ptr.h"
#include "kiv/String.h"

namespace Xcvr {

// Passes the entity through. For an empty one it throws an error that names what is missing, in
// the texts given, which are only joined then.
template <class T>
Kiv::Ptr<T> required(Kiv::Ptr<T> entity, auto const&... what) {
  if (!entity) {
    throw Kiv::NotFoundException(Kiv::String8::concat({what..., " is missing"}));
  }
  return entity;
}

// As required, for an entity that must also be a T.
template <class T, class U>
Kiv::Ptr<T> requiredAs(Kiv::Ptr<U> const& entity, auto const&... what) {
  Kiv::Ptr<T> typed = Kiv::dynamicCast<T>(required(entity, what...));
  if (!typed) {
    throw Kiv::TypeException(Kiv::String8::concat({what..., " is not of type ", T::kTypeName}));
  }
  return typed;
}

// As requiredAs, for the card's own directory below the one at `parentPath`.
template <class T>
Kiv::Ptr<T> requiredCardDir(Kiv::Ptr<Kiv::Entity> const& dir, std::string_view parentPath) {
  required(dir, "the card's ", T::kTypeName);
  return requiredAs<T>(dir, "the card's directory \"", parentPath, "/", dir->name(), "\"");
}

}  // namespace Xcvr
