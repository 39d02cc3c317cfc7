/*
 * Default answers for adapters: each one refuses by throwing, so an adapter overrides what its
 * object supports, with apply() serving every operation.
 */
#include "kiv/GenericIf.h"

namespace Kiv {

void GenericIf::watcherIs(Watcher /*watcher*/) {
  throw TypeException("only an entity can be watched");
}

GenericIf::Arguments GenericIf::elements() const { throw TypeException("not an argument list"); }

Value GenericIf::apply(Operation /*operation*/, AttrRef const& attribute, Arguments /*arguments*/) {
  throw NotFoundException(String8::concat({"no attribute ", attribute.printed()}));
}

}  // namespace Kiv
