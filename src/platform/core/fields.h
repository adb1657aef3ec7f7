#pragma once
// Every component and saved record lists its fields once, through a visitor:
//
//   void Fields(FieldVisitor& v) override {
//     Field(v, "CurrColorNum", CurrColorNum);
//     Field(v, "Dimond", Dimond);
//   }
//
// The same list drives copying templates (references re-pointed), saving and loading
// JSON, and any inspector. Field() dispatches on the member's type.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/watched.h"

namespace gp {

class Asset;
class FieldVisitor;

// Access to one reference field whatever its target type.
class RefAccess {
 public:
  virtual ~RefAccess() = default;
  virtual Object* Target() const = 0;  // also a destroyed-but-not-released target
  // Points the field at target; false (and the field unchanged) if the type does not fit.
  virtual bool Assign(const std::shared_ptr<Object>& target) = 0;
  virtual void Clear() = 0;
  // A field that loads its template when first used (TemplateRef) takes the name of one
  // that is not loaded yet and says so; false (why set if the name is refused) for every
  // other field, which is then pointed at the loaded template.
  virtual bool AssignTemplateName(const std::string&, std::string&) { return false; }
  // The name of the template such a field names and has not loaded yet, else "".
  virtual std::string PendingTemplateName() const { return {}; }
};

class AssetAccess {
 public:
  virtual ~AssetAccess() = default;
  virtual std::shared_ptr<Asset> Get() const = 0;
  virtual bool Assign(const std::shared_ptr<Asset>& asset) = 0;
};

class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

class RecordAccess {
 public:
  virtual ~RecordAccess() = default;
  virtual void VisitFields(FieldVisitor& visitor) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // True while the visitor writes into the fields (loading), false while it reads them.
  virtual bool IsLoading() const { return false; }
  // A loaded value that its owner refuses (e.g. picture data that does not decode).
  virtual void Invalid(std::string_view, const std::string&) {}
  // A picture decoded while loading asks for its pixels from the budget of the file being
  // read; false (the visitor has noted why) when the file's pictures would exceed it.
  virtual bool TakePixels(std::string_view, std::uint64_t) { return true; }
  virtual void Int(std::string_view, std::int32_t&) {}
  virtual void Int64(std::string_view, std::int64_t&) {}
  virtual void Float(std::string_view, float&) {}
  virtual void Double(std::string_view, double&) {}
  virtual void Bool(std::string_view, bool&) {}
  virtual void String(std::string_view, std::string&) {}
  virtual void Vector2(std::string_view, Vec2&) {}
  virtual void Vector3(std::string_view, Vec3&) {}
  virtual void Vector4(std::string_view, Vec4&) {}
  virtual void Rotation(std::string_view, Quat&) {}
  virtual void ColorValue(std::string_view, Color&) {}
  virtual void Reference(std::string_view, RefAccess&) {}
  virtual void AssetRef(std::string_view, AssetAccess&) {}
  virtual void List(std::string_view name, ListAccess& list) {
    for (std::size_t i = 0; i < list.Size(); ++i)
      list.VisitElement(i, *this);
    (void)name;
  }
  virtual void Record(std::string_view, RecordAccess& record) { record.VisitFields(*this); }
};

// The values an enumeration field may take. Each enumeration used as a field declares
// them beside itself, found by argument-dependent lookup (a friend for one inside a class):
//   constexpr EnumBounds FieldBounds(ShadingModel) { return {0, 2}; }
// and a loaded value outside them is refused instead of indexing past a table.
struct EnumBounds {
  std::int32_t first;
  std::int32_t last;
};

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsSharedAsset : std::false_type {};
template <class T>
requires std::is_base_of_v<Asset, T>
struct IsSharedAsset<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value);

// A watched field is visited in place; a loading visitor's write is told to the engine.
template <class T>
void Field(FieldVisitor& v, std::string_view name, Watched<T>& value) {
  Field(v, name, value.RawForFields());
  if (v.IsLoading()) NoteWatchedWrite();
}

namespace fields_detail {

template <class T>
class RefAccessOf final : public RefAccess {
 public:
  explicit RefAccessOf(Ref<T>& ref) : ref_(ref) {}
  Object* Target() const override { return ref_.Raw(); }
  bool Assign(const std::shared_ptr<Object>& target) override {
    if (!target) {
      ref_.Reset();
      return true;
    }
    T* typed = CachedCast<T>(*target);
    if (!typed) return false;
    ref_ = Ref<T>(std::shared_ptr<T>(target, typed));
    return true;
  }
  void Clear() override { ref_.Reset(); }

 private:
  Ref<T>& ref_;
};

// T may be const (a field holding a shared read-only asset such as a clip); the access
// hands the asset out as the plain Asset the codecs work with.
template <class T>
class AssetAccessOf final : public AssetAccess {
 public:
  explicit AssetAccessOf(std::shared_ptr<T>& asset) : asset_(asset) {}
  std::shared_ptr<Asset> Get() const override {
    return std::const_pointer_cast<std::remove_const_t<T>>(asset_);
  }
  bool Assign(const std::shared_ptr<Asset>& asset) override {
    if (!asset) {
      asset_.reset();
      return true;
    }
    auto typed = std::dynamic_pointer_cast<std::remove_const_t<T>>(asset);
    if (!typed) return false;
    asset_ = typed;
    return true;
  }

 private:
  std::shared_ptr<T>& asset_;
};

template <class V>
class ListAccessOf final : public ListAccess {
 public:
  explicit ListAccessOf(V& list) : list_(list) {}
  std::size_t Size() const override { return list_.size(); }
  void Resize(std::size_t size) override { list_.resize(size); }
  void VisitElement(std::size_t index, FieldVisitor& visitor) override {
    if constexpr (std::is_same_v<typename V::value_type, bool>) {
      bool value = list_[index];
      Field(visitor, {}, value);
      list_[index] = value;
    } else {
      Field(visitor, {}, list_[index]);
    }
  }

 private:
  V& list_;
};

template <class T>
class RecordAccessOf final : public RecordAccess {
 public:
  explicit RecordAccessOf(T& record) : record_(record) {}
  void VisitFields(FieldVisitor& visitor) override { record_.Fields(visitor); }

 private:
  T& record_;
};

}  // namespace fields_detail

template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    v.Bool(name, value);
  } else if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<std::int32_t>(value);
    v.Int(name, raw);
    if constexpr (requires { FieldBounds(value); }) {
      constexpr EnumBounds bounds = FieldBounds(T{});
      if (raw < bounds.first || raw > bounds.last) {
        v.Invalid(name, "the value " + std::to_string(raw) + " is not one of " +
                            std::to_string(bounds.first) + " to " + std::to_string(bounds.last));
        return;
      }
    }
    value = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    v.Int(name, value);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    v.Int64(name, value);
  } else if constexpr (std::is_same_v<T, float>) {
    v.Float(name, value);
  } else if constexpr (std::is_same_v<T, double>) {
    v.Double(name, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    v.String(name, value);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    v.Vector2(name, value);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    v.Vector3(name, value);
  } else if constexpr (std::is_same_v<T, Vec4>) {
    v.Vector4(name, value);
  } else if constexpr (std::is_same_v<T, Quat>) {
    v.Rotation(name, value);
  } else if constexpr (std::is_same_v<T, Color>) {
    v.ColorValue(name, value);
  } else if constexpr (IsRef<T>::value) {
    fields_detail::RefAccessOf<typename IsRef<T>::Target> access(value);
    v.Reference(name, access);
  } else if constexpr (IsSharedAsset<T>::value) {
    fields_detail::AssetAccessOf<typename IsSharedAsset<T>::Target> access(value);
    v.AssetRef(name, access);
  } else if constexpr (IsVector<T>::value) {
    fields_detail::ListAccessOf<T> access(value);
    v.List(name, access);
  } else if constexpr (FieldRecord<T>) {
    fields_detail::RecordAccessOf<T> access(value);
    v.Record(name, access);
  } else {
    static_assert(sizeof(T) == 0, "this type cannot be a field");
  }
}

}  // namespace gp
