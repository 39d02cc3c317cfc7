// Access to an object by attribute, for a caller that does not know the object's class.
//
// A type's descriptor makes an adapter, which implements this interface over one object and never
// keeps it alive. A request that is refused throws a framework error and changes nothing.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kiv/Notifiee.h"
#include "kiv/Ptr.h"
#include "kiv/Value.h"

namespace Kiv {

// An attribute, by name or by identifier. The identifier 0 stands for none.
class AttrRef {
 public:
  AttrRef(char const* name) : name_(name) {}
  AttrRef(String8 name) : name_(std::move(name)) {}
  AttrRef(AttributeId id) : id_(id) {}

  bool byName() const { return id_ == 0; }
  Name const& name() const { return name_; }
  bool matches(std::string_view name, AttributeId id) const {
    return byName() ? name_ == name : id_ == id;
  }
  String8 printed() const { return byName() ? valueToStrep(name_) : format("%#x", id_); }

 private:
  Name name_;
  AttributeId id_ = 0;
};

class GenericIf : public PtrInterface {
 public:
  using Arguments = std::span<Value const>;
  using Values = std::initializer_list<Value>;
  // The key is that of the member which came or went, and empty for any other attribute.
  // A watcher is a callback of the host: see Notifiee.h for what it may do.
  using Watcher = std::function<void(Name const& attribute, Name const& key)>;

  enum class Operation { read, write, invoke, instantiate, remove };

  // Reads an attribute or a child, or with a key a member of a collection.
  Value read(AttrRef const& attribute, Values key = {}) {
    return apply(Operation::read, attribute, key);
  }
  void write(AttrRef const& attribute, Value const& value) {
    apply(Operation::write, attribute, {&value, 1});
  }
  Value invoke(AttrRef const& operation, Values arguments = {}) {
    return apply(Operation::invoke, operation, arguments);
  }
  // Creates or reuses a child or a member of a collection, from its constructor's arguments.
  Value instantiate(AttrRef const& attribute, Values arguments) {
    return apply(Operation::instantiate, attribute, arguments);
  }
  // Removes and returns a child, or with a key a member of a collection.
  Value remove(AttrRef const& attribute, Values key = {}) {
    return apply(Operation::remove, attribute, key);
  }

  // Has each change of the object told to the watcher while this adapter lives. Empty: no more.
  virtual void watcherIs(Watcher watcher);

  // The values, if this is an argument list.
  virtual Arguments elements() const;

 protected:
  virtual Value apply(Operation operation, AttrRef const& attribute, Arguments arguments);
};

// The positional arguments from which a descriptor constructs an object.
class ArgumentList final : public GenericIf {
 public:
  explicit ArgumentList(Values values) : values_(values) {}

  Arguments elements() const override { return values_; }

 private:
  std::vector<Value> values_;
};

}  // namespace Kiv
