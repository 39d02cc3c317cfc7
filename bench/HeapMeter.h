// Measures heap use by replacing the program's operator new and operator delete. The allocator's
// own statistics will not do: they count the free blocks that it has cached as being in use.
#pragma once

#include <functional>

// The bytes that the work allocates less those that it frees, with the allocator's overhead.
double heapGrowthOf(std::function<void()> const& work);
