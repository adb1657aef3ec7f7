/*
 * Builds a flat run of nodes from JSON values and reads it back. Each building call appends at the
 * end, while open_ keeps the containers not yet closed so that counts go to the innermost one.
 * Close records where a container ends, and reading depends on that: After can step over a whole
 * nested value, which lets Find go from member to member without entering them.
 */
#include "platform/io/json_tape.h"

namespace gp::json_io {

JsonTape::Node JsonTape::TextNode(Kind kind, std::string_view text) {
  Node node = Of(kind);
  node.start = chars_.size();
  node.count = static_cast<std::uint32_t>(text.size());
  chars_.append(text);
  return node;
}

// Objects are skipped here because Key has already counted the member; counting its value too
// would make {"a":1} hold two members.
void JsonTape::Push(const Node& node) {
  if (!open_.empty() && nodes_[open_.back().index].kind == Kind::Array)
    ++nodes_[open_.back().index].count;
  nodes_.push_back(node);
}

void JsonTape::Key(std::string_view text) {
  if (!open_.empty()) ++nodes_[open_.back().index].count;
  nodes_.push_back(TextNode(Kind::Key, text));
}

void JsonTape::OpenNode(Kind kind, bool inside) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  if (inside) {
    // The new container goes onto open_ only afterwards, so Push counts it in its parent and not
    // in itself.
    Push(Of(kind));
  } else {
    nodes_.push_back(Of(kind));
  }
  open_.push_back({index, inside});
}

void JsonTape::Close() {
  // For [1,2] opened at node 0 the elements are nodes 1 and 2, so end becomes 3. Until this runs,
  // After cannot step over the container.
  nodes_[open_.back().index].end = nodes_.size();
  open_.pop_back();
}

// Counts in containers before the mark stay unchanged, so this suits nodes that none of them
// counted, such as those from OpenApart or CopyFrom.
void JsonTape::Truncate(Mark mark) {
  nodes_.resize(mark.nodes);
  chars_.resize(mark.chars);
}

std::uint32_t JsonTape::CopyFrom(const JsonTape& from, std::uint32_t index) {
  const auto here = static_cast<std::uint32_t>(nodes_.size());
  const std::uint32_t last = from.After(index);
  // Indices inside the value move by the same distance; texts are copied in order.
  const auto shift = static_cast<std::int64_t>(here) - static_cast<std::int64_t>(index);
  for (std::uint32_t i = index; i < last; ++i) {
    Node node = from.nodes_[i];
    if (node.kind == Kind::String || node.kind == Kind::Key) {
      const std::string_view text = from.Text(node);
      node.start = chars_.size();
      chars_.append(text);
    } else if (node.kind == Kind::Array || node.kind == Kind::Object) {
      // The shift is signed because a value may land at a lower index: copied from 5 to 2, an end
      // of 8 becomes 5.
      node.end = static_cast<std::uint64_t>(static_cast<std::int64_t>(node.end) + shift);
    }
    nodes_.push_back(node);
  }
  return here;
}

TapeValue TapeValue::Find(std::string_view name) const {
  TapeValue found;
  std::uint32_t at = index_ + 1;
  for (std::uint32_t i = 0; i < Node().count; ++i) {
    // Here at is a key and at + 1 its value. In {"a":[1,2],"b":3} key a is node 1 and its list
    // node 2, whose end leads straight to key b at node 5.
    const JsonTape::Node& key = tape_->node(at);
    // There is no early exit on a match, so that a later duplicate can replace it.
    if (tape_->Text(key) == name) found = TapeValue(*tape_, at + 1);
    at = tape_->After(at + 1);
  }
  return found;
}

Json TapeValue::ToJson() const {
  const JsonTape::Node& n = Node();
  switch (n.kind) {
    case Kind::Null:
      return Json(nullptr);
    case Kind::Boolean:
      return Json(n.boolean);
    case Kind::Integer:
      return Json(static_cast<Json::number_integer_t>(n.integer));
    case Kind::Unsigned:
      return Json(static_cast<Json::number_unsigned_t>(n.unsignedInteger));
    case Kind::Float:
      return Json(static_cast<Json::number_float_t>(n.number));
    case Kind::String:
    case Kind::Key:
      return Json(Text());
    case Kind::Array: {
      Json list = Json::array();
      ForEachElement(
          [&](std::size_t, const TapeValue& element) { list.push_back(element.ToJson()); });
      return list;
    }
    case Kind::Object: {
      Json object = Json::object();
      std::uint32_t at = index_ + 1;
      for (std::uint32_t i = 0; i < n.count; ++i) {
        object[std::string(tape_->Text(tape_->node(at)))] = TapeValue(*tape_, at + 1).ToJson();
        at = tape_->After(at + 1);
      }
      return object;
    }
  }
  return Json(nullptr);
}

std::string TapeValue::Dump() const {
  return ToJson().dump();
}

}  // namespace gp::json_io
