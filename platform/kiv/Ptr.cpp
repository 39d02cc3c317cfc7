#include "kiv/Ptr.h"

#include "kiv/Typed.h"

namespace Kiv {

bool VFPtrInterface::enableThreadSafePointers = false;

PtrInterface::~PtrInterface() { linksDelAll(); }

void PtrInterface::linksDelAll() {
  while (links_) {
    links_->detach();
  }
}

KivType* PtrInterface::fwkType() const { return declareType("Kiv::PtrInterface"); }

void PtrInterface::handleZeroRef() const {
  // Keeps a temporary reference taken by a destructor from destroying the object a second time.
  references_.increment();
  beingDestroyed_ = true;
  delete this;
}

}  // namespace Kiv
