/*
 * Gives objects a text form and finds them again by it, and words the error for a value of the
 * wrong type. Both directions use one process-wide list of printed objects, and each drops the
 * dead entries before it searches. A text is made once for an object and type, then repeated while
 * the object lives.
 */
#include "kiv/Value.h"

#include <algorithm>
#include <list>

#include "kiv/Entity.h"
#include "kiv/Immortal.h"
#include "kiv/KivType.h"

namespace Kiv {
namespace {

struct PrintedObject {
  PrintedObject(PtrInterface* printed, KivType const* asType, String8 asText)
      : object(printed), type(asType), text(std::move(asText)) {}

  // Does not count, so having been printed does not keep an object alive.
  Link<PtrInterface> object;
  KivType const* type;
  String8 text;
};

// A text is looked up here, and never turned back into an address.
struct PrintedObjects {
  std::list<PrintedObject> objects;
  std::int64_t lastNumber = 0;

  void forgetTheDead() {
    objects.remove_if([](PrintedObject const& printed) { return !printed.object.ptr(); });
  }
};

Name nameOf(PtrInterface const& object) {
  if (auto const* const entity = dynamic_cast<Entity const*>(&object)) {
    return entity->name();
  }
  auto const* const notifiee = dynamic_cast<PtrInterface::NotifieeConst const*>(&object);
  return notifiee ? notifiee->name() : Name();
}

struct Describe {
  String8 operator()(std::monostate /*nothing*/) const { return "nothing"_s; }
  String8 operator()(auto const& value) const { return valueToStrep(value); }
  String8 operator()(Ptr<PtrInterface> const& object) const {
    return object ? String8(object->fwkType()->fullName()) : "null"_s;
  }
};

}  // namespace

// A value of 7 read as a String8 with "name" for `what` gives "name: expected Kiv::String, got 7".
void Value::throwMismatch(std::string_view what, std::string_view expected) const {
  throw TypeException(
      String8::concat({what, ": expected ", expected, ", got ", std::visit(Describe(), value_)}));
}

String8 valueToStrepOfRawPtr(PtrInterface* object, KivType const* type) {
  if (!object) {
    // This form is not entered in the list, so strepToValue throws for it.
    return type->fullName() + "(null)";
  }
  auto& printed = immortal<PrintedObjects>();
  printed.forgetTheDead();
  for (PrintedObject const& known : printed.objects) {
    // The type is part of the text, so one object printed as two types has two entries with
    // different numbers.
    if (known.object.ptr() == object && known.type == type) {
      return known.text;
    }
  }
  // One counter serves all names and does not go back when entries are dropped, so the text of a
  // dead object does not come to mean a later one.
  String8 text = String8::concat({type->fullName(), "(", valueToStrep(nameOf(*object)), ")#",
                                  valueToStrep(++printed.lastNumber)});
  return printed.objects.emplace_back(object, type, std::move(text)).text;
}

Ptr<PtrInterface> strepToValue(String8 const& text) {
  auto& printed = immortal<PrintedObjects>();
  printed.forgetTheDead();
  auto const found = std::ranges::find(printed.objects, text, &PrintedObject::text);
  if (found == printed.objects.end()) {
    throw NotFoundException(valueToStrep(text) + " names no object");
  }
  return found->object.ptr();
}

}  // namespace Kiv
