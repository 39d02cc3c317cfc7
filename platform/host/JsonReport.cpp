/*
 * Writes the result of a run, or the introspection registry, as one JSON document. Small functions
 * each turn one kind of object into JSON, and larger ones nest them through listOf: a slot holds
 * its xcvr, which holds its sensors and lanes, and a lane holds its own sensors. Texts from the
 * models and the log are bytes, so they pass through text on the way. The ordered JSON type keeps
 * members in the order in which they are written here.
 */
#include <nlohmann/json.hpp>
#include <ostream>

#include "host/Bytes.h"
#include "host/Report.h"
#include "kiv/IntrospectionReactor.h"

namespace Host {
namespace {

using Json = nlohmann::ordered_json;

// Serialising throws on a string that is not valid UTF-8, so a byte string put in without this
// could abort the whole report.
Json text(std::string_view bytes) { return utf8FromBytes(bytes); }

Json listOf(auto const& range, auto const& toJson) {
  // Starts as an array so that an empty range prints as [] and not as null.
  Json list = Json::array();
  for (auto const& element : range) {
    list.push_back(toJson(element));
  }
  return list;
}

Json namesOf(auto const& collection) {
  return listOf(collection.sorted(), [](auto const& entity) { return text(entity->name()); });
}

// The output is ASCII alone, so it is as safe on a terminal as the text form.
void print(std::ostream& out, Json const& document) { out << document.dump(2, ' ', true) << '\n'; }

Json sensorJson(Kiv::Ptr<EntityMib::Sensor> const& sensor) {
  // Braces that hold only pairs starting with a text make an object; the functions below rely on
  // the same rule.
  return {{"index", sensor->physicalIndex().value()},
          {"position", sensor->relativeIndex().value()},
          {"name", text(sensor->name())},
          {"description", text(sensor->description())},
          {"label", text(sensor->label())}};
}

Json laneJson(Kiv::Ptr<EntityMib::Lane> const& lane) {
  return {{"index", lane->physicalIndex().value()},
          {"position", lane->relativeIndex().value()},
          {"description", text(lane->description())},
          {"sensors", listOf(lane->sensor(), sensorJson)}};
}

Json xcvrJson(EntityMib::Xcvr const& xcvr) {
  return {
      {"index", xcvr.physicalIndex().value()},     {"entryName", text(xcvr.entryName())},
      {"description", text(xcvr.description())},   {"hotSwappable", xcvr.hotSwappable()},
      {"manufacturer", text(xcvr.manufacturer())}, {"model", text(xcvr.model())},
      {"partNumber", text(xcvr.partNumber())},     {"revision", text(xcvr.revision())},
      {"serialNumber", text(xcvr.serialNumber())}, {"sensors", listOf(xcvr.sensor(), sensorJson)},
      {"lanes", listOf(xcvr.lane(), laneJson)}};
}

// A slot without an xcvr prints null, so the "xcvr" key is there either way.
Json slotJson(Kiv::Ptr<EntityMib::XcvrSlot> const& slot) {
  return {{"index", slot->physicalIndex().value()},
          {"position", slot->relativeIndex().value()},
          {"description", text(slot->description())},
          {"slotType", text(slot->slotType())},
          {"xcvr", slot->xcvr() ? xcvrJson(*slot->xcvr()) : Json()}};
}

Json diagJson(DiagTest const& test) {
  return {{"dir", listOf(test.dir, text)},
          {"description", text(test.script->description())},
          {"argv", listOf(test.script->argv(), text)}};
}

// Joins the lines of the steps in the order they ran and leaves out the step titles.
Json logJson(Journal const& journal) {
  Json log = Json::array();
  for (Journal::Step const& step : journal.steps()) {
    for (std::string const& line : step.log) {
      log.push_back(text(line));
    }
  }
  return log;
}

Json parametersJson(std::vector<Kiv::Name> const& names, std::vector<Kiv::Name> const& types) {
  Json parameters = Json::array();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each parameter prints as [name, type]. at() throws if there are fewer types than names,
    // where plain indexing would read past the end.
    parameters.push_back(Json::array({text(names[i]), text(types.at(i))}));
  }
  return parameters;
}

// The kind falls back to introspectionFlags when the definition sets none, and the flags print as
// an array of two words.
Json attributeJson(Kiv::Ptr<Kiv::KivAttr> const& attribute) {
  Kiv::KivAttr::Definition const& definition = attribute->definition();
  return {{"name", text(definition.name)},
          {"type", text(definition.type->fullName())},
          {"id", definition.id},
          {"flags", {definition.flags.word0, definition.flags.word1}},
          {"kind", definition.kind.value_or(definition.introspectionFlags)},
          {"parameters", parametersJson(definition.parameterNames, definition.parameterTypes)}};
}

Json typeJson(Kiv::IntrospectionReactor::TypeRecord const& record) {
  return {{"name", text(record.fullName)},
          {"base", text(record.base->fullName())},
          {"parameters",
           parametersJson(record.type->constructorArgNameQ(), record.type->constructorArgTypeQ())},
          {"attributes", listOf(record.attributes, attributeJson)}};
}

}  // namespace

// The xcvrs and temperature sensors are sorted through namesOf, while the slots keep the order of
// the card's own collection.
void printJson(std::ostream& out, Journal const& journal, Device const& device, Card const& card) {
  print(out, {{"ready", device.allStatus->ready()},
              {"log", logJson(journal)},
              {"errors", listOf(journal.errors(), text)},
              {"xcvrs", namesOf(device.allStatus->xcvrStatus())},
              {"slots", listOf(card.mibEntry->xcvrSlot(), slotJson)},
              {"tempSensors", namesOf(device.tempConfig->tempSensor())},
              {"diags", listOf(listDiagTests(*device.diagsDir), diagJson)}});
}

void printSchema(std::ostream& out) {
  // The registry's types form the top-level array, one object for each; no device or card is
  // needed.
  print(out, listOf(Kiv::IntrospectionReactor::global()->types(), typeJson));
}

}  // namespace Host
