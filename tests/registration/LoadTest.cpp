// Loading libXcvrFru.so. A library loads once, so each test runs in a process of its own.
#include <dlfcn.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "host/Driver.h"
#include "kiv/IntrospectionReactor.h"
#include "kiv/Loader.h"
#include "support/Cards.h"
#include "support/Recorder.h"

namespace {

using Kiv::KivType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// In the order of loading.
Lines const kReactors{"SfpStatusReactor",     "SwizzlerStatusReactor", "QsfpStatusReactor",
                      "MboStatusReactor",     "Cfp2StatusReactor",     "SfpDiagConfigReactor",
                      "SfpConfigReactor",     "QsfpDiagConfigReactor", "QsfpConfigReactor",
                      "MboDiagConfigReactor", "MboConfigReactor",      "Cfp2DiagConfigReactor",
                      "Cfp2ConfigReactor",    "XcvrStatusReactor"};

// The "threadsafe" style starts the test program anew for the child, so the library is not yet
// loaded there, whatever ran before. A test may call this several times, and each body gets its
// own process.
void inFreshProcess(void (*test)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto const runAndExit = [test] {
    test();
    auto const& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    // Failed expectations in the child do not reach the parent by themselves. They are printed to
    // the error stream and turned into the exit code.
    for (int part = 0; part < result.total_part_count(); ++part) {
      std::cerr << result.GetTestPartResult(part);
    }
    // std::exit runs the exit handlers and static destructors, on which the last two Load tests
    // depend.
    std::exit(result.Failed() ? EXIT_FAILURE : EXIT_SUCCESS);
  };
  EXPECT_EXIT(runAndExit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

// The handle is closed again on return, but the library stays mapped and its types stay
// registered. Being a plain function, this can also be passed to a matcher that expects an
// exception.
void load() { Kiv::Library const library(XCVRFRU_LIBRARY); }

Kiv::IntrospectionReactor& registry() { return *Kiv::IntrospectionReactor::global(); }

KivType const& typeNamed(std::string const& name) {
  return KivType::typeNode(Kiv::Name("Xcvr::" + name));
}

// In the order in which their descriptors were created.
Lines derivedFrom(KivType const* base) {
  Lines names;
  for (auto const& type : base->derivedTypeQ()) {
    names.push_back(str(type->name()));
  }
  return names;
}

// A bare descriptor with nothing but a name, used to occupy a name before the library asks for it.
Kiv::Ptr<KivType> impostor(char const* name) {
  return Kiv::make<KivType>(name, nullptr, nullptr, KivType::KivTypeFlags());
}

TEST(Load, WithTheRegistryReadyRegistersEveryTypeAndBuildsBothLogHandles) {
  inFreshProcess([] {
    Recorder recorder;
    load();
    EXPECT_THAT(recorder.takeTraces(), IsEmpty());
    // Fourteen reactors and the plugin helper.
    EXPECT_EQ(registry().types().size(), 15U);
    EXPECT_FALSE(registry().hasOpenScope());

    // With the registry ready, the descriptors are created in alphabetical order; without it, they
    // follow the order of loading, as the next test expects.
    Lines alphabetical = kReactors;
    std::ranges::sort(alphabetical);
    EXPECT_EQ(derivedFrom(Kiv::Entity::NotifieeConst::_fwkType()), alphabetical);
    EXPECT_THAT(derivedFrom(Kiv::Entity::_fwkType()), ElementsAre("FruPluginHelper"));
    for (auto const& record : registry().types()) {
      // The plugin helper is the one type here with a flag set; the reactors have none.
      bool const isPlugin = record.fullName == "Xcvr::FruPluginHelper";
      EXPECT_EQ(&KivType::typeNode(record.fullName), record.type.ptr());
      EXPECT_EQ(record.type->baseType(), record.base.ptr());
      EXPECT_EQ(record.type->enclosingType(), nullptr);
      EXPECT_EQ(record.type->effectiveTypeFlags().word0, 0U);
      EXPECT_EQ(record.type->effectiveTypeFlags().word1, isPlugin ? 0x08000000U : 0U);
      EXPECT_TRUE(record.type->hasGenericIfSupport());
      EXPECT_GT(record.type->size(), sizeof(Kiv::Entity::NotifieeConst));
    }

    Lines messages;
    for (Kiv::LogMessage const& each : Kiv::logMessages()) {
      messages.push_back(
          str(Kiv::format("%s %d %s|%s %.1f %.1f %d", each.name.charPtr(),
                          static_cast<int>(each.severity), each.explanation.charPtr(),
                          each.recommendedAction == Kiv::NoActionRequired ? "none" : "?",
                          each.minInterval, each.maxInterval, each.keyArguments)));
    }
    EXPECT_THAT(
        messages,
        ElementsAre("FRU_TRANSCEIVER_INSERTED 6 Transceiver insertion detected|none 0.0 1.0 0",
                    "FRU_TRANSCEIVER_REMOVED 6 Transceiver removal detected|none 0.0 1.0 0"));
  });
}

// Expects the caller to have disabled the registry before the first load. The types are then
// entered in the order of loading and without a schema.
void expectTypesWithoutASchemaForGood() {
  load();
  EXPECT_EQ(derivedFrom(Kiv::Entity::NotifieeConst::_fwkType()), kReactors);

  // Neither a new configuration nor a second load makes up for the schema that was left out the
  // first time.
  registry().configIs(Kiv::make<Kiv::IntrospectionConfig>());
  load();
  KivType const& type = typeNamed("FruPluginHelper");
  auto const plugin = type.newEntity("p", nullptr);
  EXPECT_EQ(plugin->fwkType(), &type);
  EXPECT_THAT(registry().types(), IsEmpty());
  EXPECT_FALSE(type.hasGenericIfSupport());
  EXPECT_EQ(type.effectiveTypeFlags().word1, 0U);

  // Names are the schema's; identifiers work without it.
  auto const adapter = type.genericIf_(plugin.ptr(), false);
  EXPECT_THAT([&] { adapter->read("xcvrDir"); }, Raises(HasSubstr("has no attribute 'xcvrDir'")));
  // A plugin made from just a name has no directory yet, so a null answer without an exception
  // shows that the identifier was found.
  EXPECT_FALSE(adapter->read(0x103).as<Kiv::Ptr<Kiv::Dir>>());
}

TEST(Load, WithTheRegistryInactiveOrAbsentEntersTheTypesButNeverTheirSchema) {
  inFreshProcess([] {
    registry().config()->active = false;
    expectTypesWithoutASchemaForGood();
  });
  inFreshProcess([] {
    registry().configIs(nullptr);
    expectTypesWithoutASchemaForGood();
  });
}

TEST(Load, AFailureInTheTypeTreeReachesTheLoaderEveryTimeAndStopsTheSequence) {
  inFreshProcess([] {
    // With this name taken, the sequence stops at the fourth type in the order of loading:
    // QsfpStatusReactor before it is entered, while Cfp2StatusReactor after it is not.
    KivType::typeNodeIs(impostor("Other").ptr(), "Xcvr::MboStatusReactor");
    // The second attempt must fail like the first and not pass for a library that is already
    // loaded.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_THAT(load, Raises<Kiv::NameInUseException>(HasSubstr("Xcvr::MboStatusReactor")));
    }
    EXPECT_TRUE(KivType::hasTypeNode("Xcvr::QsfpStatusReactor"));
    EXPECT_FALSE(KivType::hasTypeNode("Xcvr::Cfp2StatusReactor"));
    // The log handles come after the type tree, so they are not reached.
    EXPECT_THAT(Kiv::logMessages(), IsEmpty());
    EXPECT_EQ(registry().types().size(), 15U) << "The schema comes before the first tree entry.";
  });
}

TEST(Load, AFailureInTheRegistrationLeavesTheEarlierTypesRegistered) {
  inFreshProcess([] {
    // Opening the namespace first makes the impostor register as Xcvr::QsfpStatusReactor, the
    // third name in the order of loading.
    registry().handleNameSpace("Xcvr");
    registry().handleType(impostor("QsfpStatusReactor"), nullptr);
    EXPECT_THAT(load,
                Raises<Kiv::NameInUseException>("Xcvr::QsfpStatusReactor is already registered"));
    // The type just before the occupied name is the last to get in. The tree is still empty
    // because its entries follow the whole schema.
    EXPECT_EQ(registry().types().back().fullName, "Xcvr::SwizzlerStatusReactor");
    EXPECT_FALSE(KivType::hasTypeNode("Xcvr::SfpStatusReactor"));
  });
}

TEST(Load, AFailureUnderAPlainDlopenIsReportedAndALaterLoadThrowsIt) {
  inFreshProcess([] {
    Recorder recorder;
    KivType::typeNodeIs(impostor("Other").ptr(), "Xcvr::FruPluginHelper");
    // A plain dlopen succeeds and hands back a handle, so the failure can only be reported as an
    // error. It is kept, and the next load through Kiv::Library throws it.
    EXPECT_NE(dlopen(XCVRFRU_LIBRARY, RTLD_NOW), nullptr);
    EXPECT_THAT(recorder.takeErrors(), ElementsAre(HasSubstr("Xcvr::FruPluginHelper")));
    EXPECT_THAT(load, Raises<Kiv::NameInUseException>(HasSubstr("Xcvr::FruPluginHelper")));
  });
}

TEST(Load, AClosedLibraryGoesOnWorkingAndItsHandlesGoAtExit) {
  inFreshProcess([] {
    // Exit handlers run in reverse order of registration. Set up before the load, this one runs
    // after the library's handles have been destroyed, and so can check that none is left. It ends
    // with _Exit because std::exit must not be called again during exit.
    std::atexit([] {
      if (!Kiv::logMessages().empty()) {
        std::_Exit(EXIT_FAILURE);
      }
    });
    // The library is closed from here on; all that follows uses its code and its log handles
    // afterwards.
    load();

    Recorder recorder;
    Host::Device const device;
    Host::Card const card(mixedCard());
    Host::Plugin const plugin(device, card);
    plugin.populate();
    Host::Driver::readEeprom(*statusOf(device, card, kSfp), optic(1));
    Host::Driver::insert(*statusOf(device, card, kSfp));
    EXPECT_THAT(recorder.takeLog(), ElementsAre(HasSubstr("has been inserted")));
  });
}

TEST(Load, AModuleThatGoesAfterTheHandlesIsClearedAwayAndItsMessageDropped) {
  struct StaticHost {
    // Runs after the library's log handles have gone but before the members are destroyed, so the
    // plugin can still react to the removal. The entry must disappear, while the message has no
    // handle left to go through.
    ~StaticHost() {
      bool logged = false;
      Kiv::logSinkIs([&](auto const&, auto) { logged = true; });
      Host::Driver::remove(*statusOf(device, card, kSfp));
      // The sink refers to a local variable, so it must be withdrawn before this body ends.
      Kiv::logSinkIs({});
      if (logged || card.mibEntry->xcvrSlot(EntityMib::ParentIndex(kSfp))->xcvr()) {
        std::_Exit(EXIT_FAILURE);
      }
    }

    Host::Device device;
    Host::Card card{mixedCard()};
    // Filled in only after the load, since the plugin comes from the library, while the host
    // itself has to exist before it.
    std::optional<Host::Plugin> plugin;
  };
  inFreshProcess([] {
    // Constructed before the load, so it is destroyed after the statics that the library sets up
    // while loading.
    static StaticHost host;
    load();
    host.plugin.emplace(host.device, host.card).populate();
    Host::Driver::insert(*statusOf(host.device, host.card, kSfp));
  });
}

// Reads the library's file without loading it.
class LibraryFile : public testing::Test {
 protected:
  // Copies the bytes out because an offset in the file need not be aligned for T. at() throws for
  // an offset past the end, but it looks at the first byte only, so the whole T has to fit.
  template <class T>
  T read(std::size_t offset) const {
    T value;
    std::memcpy(&value, &bytes.at(offset), sizeof value);
    return value;
  }

  // Each header gives its name as an offset into the section numbered e_shstrndx, where the names
  // end in a null character. An unknown name gives a zeroed header, which contents() turns into an
  // empty string.
  Elf64_Shdr section(std::string_view name) const {
    auto const file = read<Elf64_Ehdr>(0);
    auto const header = [&](std::size_t index) {
      return read<Elf64_Shdr>(file.e_shoff + index * file.e_shentsize);
    };
    for (std::size_t index = 0; index < file.e_shnum; ++index) {
      if (&bytes.at(header(file.e_shstrndx).sh_offset + header(index).sh_name) == name) {
        return header(index);
      }
    }
    return {};
  }

  std::string contents(std::string_view name) const {
    return bytes.substr(section(name).sh_offset, section(name).sh_size);
  }

  // A file that cannot be opened leaves this empty, and the first read then throws.
  std::string const bytes =
      (std::ostringstream() << std::ifstream(XCVRFRU_LIBRARY, std::ios::binary).rdbuf()).str();
};

TEST_F(LibraryFile, ListsItsTypesLastFirstInASectionOfTheirOwn) {
  std::string expected = std::string("Xcvr::FruPluginHelper") + '\0';
  for (auto name = kReactors.rbegin(); name != kReactors.rend(); ++name) {
    // The null character is added as a char, because a string literal would end before it.
    expected += "Xcvr::" + *name + '\0';
  }
  EXPECT_EQ(contents(".kiv.type"), expected);
  // The 15 names have 267 characters without their prefix. "Xcvr::" and the null character add 7
  // to each, which is 105, and makes 372 in all. An alignment of 1 keeps padding out from between
  // them.
  EXPECT_EQ(section(".kiv.type").sh_size, 372U);
  EXPECT_EQ(section(".kiv.type").sh_addralign, 1U);
  EXPECT_EQ(section(".kiv.type").sh_flags & (SHF_ALLOC | SHF_WRITE), SHF_ALLOC | SHF_WRITE);
}

TEST_F(LibraryFile, IsNeverUnmappedAndExportsNeitherTheRegistrationNorTheTraceHandle) {
  Elf64_Shdr const dynamic = section(".dynamic");
  Elf64_Xword flags = 0;
  for (std::size_t at = 0; at < dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
    auto const entry = read<Elf64_Dyn>(dynamic.sh_offset + at);
    // Of all the entries only DT_FLAGS_1 contributes; the others add 0.
    flags |= entry.d_tag == DT_FLAGS_1 ? entry.d_un.d_val : 0;
  }
  // This flag keeps the library mapped after it is closed, which load() and the tests that go on
  // using its types depend on.
  EXPECT_TRUE(flags & DF_1_NODELETE);

  // The dynamic string table holds the names of exported symbols, so a name that does not occur in
  // it cannot be found from outside.
  std::string const exported = contents(".dynstr");
  EXPECT_NE(exported.find("fruPluginHelperFactory"), std::string::npos);
  EXPECT_EQ(exported.find("kivInitXcvrFruPluginHelper"), std::string::npos);
  EXPECT_EQ(exported.find("_defaultTraceHandle"), std::string::npos);
}

}  // namespace
