#pragma once
// The values that cross the dispatch interface and the property bag.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tarvik {

class Variant;

// Anything reached late-bound, by member name: constituents, the extender,
// data bindings, fonts, menus. A member the object lacks fails with 438.
class Object {
public:
    virtual ~Object() = default;
    virtual std::string_view TypeName() const = 0;
    virtual Variant Get(std::string_view member);
    virtual void Let(std::string_view member, const Variant& value);
    virtual Variant Call(std::string_view member, std::span<const Variant> args);
    // The member reached when the object is read as a value (a box's text, a label's caption).
    virtual Variant DefaultValue();
};

using ObjectRef = std::shared_ptr<Object>;

// A calendar date as a count of days from 30 December 1899 (the classic serial).
struct Date {
    int32_t serial = 0;
    friend bool operator==(Date, Date) = default;
};

// True is -1, false 0, as a 16-bit value.
struct Boolean {
    int16_t value = 0;
    friend bool operator==(Boolean, Boolean) = default;
};
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

struct EmptyValue {
    friend bool operator==(EmptyValue, EmptyValue) = default;
};
// An optional argument that the caller left out.
struct MissingValue {
    friend bool operator==(MissingValue, MissingValue) = default;
};
// No valid data: what an empty database field gives through a data binding.
struct NullValue {
    friend bool operator==(NullValue, NullValue) = default;
};

class Variant {
public:
    enum class Type { Empty, Missing, Null, Boolean, I2, I4, R4, R8, Date, Text, Object };

    Variant() = default;
    Variant(EmptyValue) {}
    Variant(MissingValue v) : value_(v) {}
    Variant(NullValue v) : value_(v) {}
    Variant(Boolean v) : value_(v) {}
    Variant(bool v) : value_(Boolean{v ? kTrue : kFalse}) {}
    Variant(int16_t v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Date v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(ObjectRef v) : value_(std::move(v)) {}

    static Variant Missing() { return Variant(MissingValue{}); }
    static Variant Null() { return Variant(NullValue{}); }

    Type type() const noexcept { return static_cast<Type>(value_.index()); }
    bool IsEmpty() const noexcept { return type() == Type::Empty; }
    bool IsMissing() const noexcept { return type() == Type::Missing; }

    template <class T>
    const T* get_if() const noexcept {
        return std::get_if<T>(&value_);
    }
    template <class T>
    T* get_if() noexcept {
        return std::get_if<T>(&value_);
    }

    const std::string* text() const noexcept { return get_if<std::string>(); }
    const ObjectRef* object() const noexcept { return get_if<ObjectRef>(); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<EmptyValue, MissingValue, NullValue, Boolean, int16_t, int32_t, float, double, Date, std::string,
                 ObjectRef>
        value_;
};

const char* TypeNameOf(Variant::Type type) noexcept;

}  // namespace tarvik
