// Describing the library's types to the framework's introspection registry.
#pragma once

// Registers all the types at the first call that finds the registry ready, and does nothing at any
// other. After an exception, what is registered stays and no later call registers the rest.
// Calls may nest, through descriptor requests, but must not overlap.
[[gnu::visibility("hidden")]] void kivInitXcvrFruPluginHelper();
