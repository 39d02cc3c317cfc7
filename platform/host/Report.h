// The host's output. docs/host.md describes it.
#pragma once

#include <iosfwd>
#include <vector>

#include "host/Device.h"
#include "host/Journal.h"

namespace Host {

// What happened, and what the library has left in the models: for a person, and as JSON.
void printText(std::ostream& out, Journal const& journal, Device const& device, Card const& card);
void printJson(std::ostream& out, Journal const& journal, Device const& device, Card const& card);

// What the framework's introspection registry holds, as JSON.
void printSchema(std::ostream& out);

struct DiagTest {
  std::vector<Kiv::String8> dir;
  Kiv::Ptr<Diags::Script> script;
};

// A directory's own tests come before those of its subdirectories, each in order of name.
std::vector<DiagTest> listDiagTests(Diags::Dir const& dir,
                                    std::vector<Kiv::String8> const& path = {});

}  // namespace Host
