#pragma once
// JSON onto records by field name, using the records' own field lists.
//
//   std::string text = ToJson(record);          // compact, fields in declaration order
//   std::string error;
//   if (!FromJson(text, record, &error)) ...    // absent keys keep the record's values
//
// Wrong types are an error naming the field; unknown keys are ignored. References and
// assets are not part of plain records and are written as null.
#include <string>
#include <string_view>

#include "platform/core/fields.h"

namespace gp {

std::string RecordToJson(RecordAccess& record);
bool RecordFromJson(std::string_view json, RecordAccess& record, std::string* error);

template <FieldRecord T>
std::string ToJson(T& record) {
  fields_detail::RecordAccessOf<T> access(record);
  return RecordToJson(access);
}

template <FieldRecord T>
bool FromJson(std::string_view json, T& record, std::string* error = nullptr) {
  fields_detail::RecordAccessOf<T> access(record);
  return RecordFromJson(json, access, error);
}

}  // namespace gp
