/*
 * Converts a record to JSON text and back by passing a writer or reader visitor over its fields.
 * Loading refuses malformed text and non-objects before the record is touched.
 */
#include "platform/serialization.h"

#include "platform/io/json_visitors.h"

namespace gp {

std::string RecordToJson(RecordAccess& record) {
  json_io::Json out = json_io::Json::object();
  json_io::JsonWriter writer(out);
  record.VisitFields(writer);
  return out.dump();
}

bool RecordFromJson(std::string_view json, RecordAccess& record, std::string* error) {
  // The final false turns parse exceptions off, so bad text yields a discarded value.
  json_io::Json in = json_io::Json::parse(json.begin(), json.end(), nullptr, false);
  if (in.is_discarded()) {
    if (error) *error = "not JSON";
    return false;
  }
  if (!in.is_object()) {
    if (error) *error = "the JSON text is not an object";
    return false;
  }
  json_io::JsonReader reader(in);
  record.VisitFields(reader);
  // Checked after the visit, so on failure some fields may already hold new values.
  if (!reader.error().empty()) {
    if (error) *error = reader.error();
    return false;
  }
  return true;
}

}  // namespace gp
