// The text rule of the insertion message.
#pragma once

#include "kiv/String.h"

// The text without its leading and trailing blanks and tabs; "n/a" when that leaves nothing, or
// for a null pointer.
Kiv::String8 cleanupString(char const* text);
