// The library's one static initialiser. All else that it has is constant, or built at first use.
#include "kiv/KivType.h"
#include "kiv/Loader.h"
#include "registration/LibraryTypes.h"
#include "registration/LogHandles.h"
#include "registration/SchemaRegistration.h"

namespace Xcvr {
namespace {

// Catches nothing: the framework hands an exception to whoever is loading the library.
void load() {
  for (LibraryType const& type : libraryTypes()) {
    Kiv::Name const fullName(type.fullName);
    Kiv::KivType::typeNodeIs(type.descriptor(), fullName);
  }
  kivInitXcvrFruPluginHelper();
  FRU_TRANSCEIVER_INSERTED();
  FRU_TRANSCEIVER_REMOVED();
}

Kiv::LoadSequence const loadSequence(&load);

}  // namespace
}  // namespace Xcvr
