#pragma once
// JSON values kept flat: one node per value and per member key, in the order of the text,
// every text in one store. Far cheaper to build, keep and drop than a document (no
// allocation per value), and read through the same field reader. Only .cpp files of the
// engine include this header.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_visitors.h"

namespace gp::json_io {

class JsonTape {
 public:
  enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Integer,   // negative: a document's number_integer
    Unsigned,  // a document's number_unsigned
    Float,
    String,
    Array,
    Object,  // its members: a Key node, then the value
    Key,
  };
  struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    // String, Key: characters; Array: elements; Object: members (a key given twice counts
    // twice).
    std::uint32_t count = 0;
    union {
      std::int64_t integer = 0;
      std::uint64_t unsignedInteger;
      double number;
      std::uint64_t start;  // String, Key: where the characters begin
      std::uint64_t end;    // Array, Object: the node after the last one inside
    };
  };

  // ---- building, in the order of the text ---------------------------------------------
  void Null() { Push(Of(Kind::Null)); }
  void Boolean(bool v) {
    Node node = Of(Kind::Boolean);
    node.boolean = v;
    Push(node);
  }
  void Integer(std::int64_t v) {
    Node node = Of(Kind::Integer);
    node.integer = v;
    Push(node);
  }
  void Unsigned(std::uint64_t v) {
    Node node = Of(Kind::Unsigned);
    node.unsignedInteger = v;
    Push(node);
  }
  void Float(double v) {
    Node node = Of(Kind::Float);
    node.number = v;
    Push(node);
  }
  void String(std::string_view text) { Push(TextNode(Kind::String, text)); }
  // A member's key, in the object opened last.
  void Key(std::string_view text);
  // Opens a list or object inside the one opened last.
  void Open(Kind kind) { OpenNode(kind, true); }
  // Opens a list or object that belongs to no container of this tape.
  void OpenApart(Kind kind) { OpenNode(kind, false); }
  void Close();
  // Where the next node goes, for Truncate.
  struct Mark {
    std::size_t nodes = 0;
    std::size_t chars = 0;
  };
  Mark End() const { return {nodes_.size(), chars_.size()}; }
  // Forgets every node from the mark on (none of them may be open).
  void Truncate(Mark mark);
  // Copies the value at index of from, with everything inside it, to the end of this tape
  // (apart from any container); returns its index here.
  std::uint32_t CopyFrom(const JsonTape& from, std::uint32_t index);
  bool empty() const { return nodes_.empty(); }
  // Room for this many nodes and characters before the tape grows.
  void Reserve(std::size_t nodes, std::size_t chars) {
    nodes_.reserve(nodes);
    chars_.reserve(chars);
  }

  // ---- reading ------------------------------------------------------------------------
  const Node& node(std::uint32_t index) const { return nodes_[index]; }
  std::string_view Text(const Node& node) const { return {chars_.data() + node.start, node.count}; }
  // The node after the value at index and everything inside it.
  std::uint32_t After(std::uint32_t index) const {
    const Node& n = nodes_[index];
    return n.kind == Kind::Array || n.kind == Kind::Object ? static_cast<std::uint32_t>(n.end)
                                                           : index + 1;
  }

 private:
  static Node Of(Kind kind) {
    Node node;
    node.kind = kind;
    return node;
  }
  Node TextNode(Kind kind, std::string_view text);
  void Push(const Node& node);
  void OpenNode(Kind kind, bool inside);

  std::vector<Node> nodes_;
  std::string chars_;
  struct OpenContainer {
    std::uint32_t index;
    bool counted;  // inside the container below it
  };
  std::vector<OpenContainer> open_;
};

// One value of a tape, with the queries the field reader asks of a value (an empty handle:
// no value).
class TapeValue {
 public:
  using Kind = JsonTape::Kind;
  TapeValue() = default;
  TapeValue(const JsonTape& tape, std::uint32_t index) : tape_(&tape), index_(index) {}
  explicit operator bool() const { return tape_ != nullptr; }
  const JsonTape& tape() const { return *tape_; }
  std::uint32_t index() const { return index_; }
  Kind kind() const { return Node().kind; }

  bool is_null() const { return kind() == Kind::Null; }
  bool is_boolean() const { return kind() == Kind::Boolean; }
  bool is_number() const { return is_number_integer() || kind() == Kind::Float; }
  bool is_number_integer() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
  bool is_number_unsigned() const { return kind() == Kind::Unsigned; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }
  // As a document's get<T> converts its number.
  std::int64_t Int64() const { return Number<std::int64_t>(); }
  std::uint64_t Uint64() const { return Number<std::uint64_t>(); }
  double Double() const { return Number<double>(); }
  float Single() const { return Number<float>(); }
  bool Boolean() const { return Node().boolean; }
  std::string_view View() const { return tape_->Text(Node()); }
  std::string Text() const { return std::string(View()); }
  // The text a document of this value dumps (a key given twice keeps its first place and
  // its last value, as in a document).
  std::string Dump() const;
  Json ToJson() const;
  std::size_t Size() const { return Node().count; }
  template <class Visit>
  void ForEachElement(Visit visit) const {
    std::uint32_t at = index_ + 1;
    for (std::uint32_t i = 0; i < Node().count; ++i) {
      visit(std::size_t{i}, TapeValue(*tape_, at));
      at = tape_->After(at);
    }
  }
  // The member's value; a key given twice: the last value, as in a document.
  TapeValue Find(std::string_view name) const;

 private:
  const JsonTape::Node& Node() const { return tape_->node(index_); }
  template <class T>
  T Number() const {
    const JsonTape::Node& n = Node();
    switch (n.kind) {
      case Kind::Integer:
        return static_cast<T>(n.integer);
      case Kind::Unsigned:
        return static_cast<T>(n.unsignedInteger);
      case Kind::Float:
        return static_cast<T>(n.number);
      default:
        return T{};
    }
  }

  const JsonTape* tape_ = nullptr;
  std::uint32_t index_ = 0;
};

// How the reader of tape values resolves references and assets.
class TapeCodec {
 public:
  virtual ~TapeCodec() = default;
  // False with the reason for a reference that cannot be resolved.
  virtual bool ReadRef(const TapeValue& j, std::shared_ptr<Object>& out,
                       std::string& why) const = 0;
  virtual bool ReadAsset(const TapeValue& j, std::shared_ptr<Asset>& out,
                         std::string& why) const = 0;
};

inline bool ReadReference(const TapeCodec& codec, const TapeValue& j, std::shared_ptr<Object>& out,
                          std::string& why) {
  return codec.ReadRef(j, out, why);
}
inline bool ReadAssetReference(const TapeCodec& codec, const TapeValue& j,
                               std::shared_ptr<Asset>& out, std::string& why) {
  return codec.ReadAsset(j, out, why);
}

using TapeReader = FieldReader<TapeValue, TapeCodec>;

}  // namespace gp::json_io
