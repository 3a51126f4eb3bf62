#pragma once
// The type library Tarvikon, described once. The portable dispatch, the generated
// server artefacts and the Windows type-library builder all read this data; nothing
// else lists a member, an identifier or a help string.
#include <cstdint>
#include <span>
#include <string_view>

#include <tarvik/server/guids.hpp>

namespace tarvik::server {

// The numeric values are those of the OLE Automation type-library format, so that the
// Windows builder hands them on unchanged.
enum LibraryFlag : uint16_t {
    kLibraryControl = 0x2,
};
enum class SysKind : uint16_t { Win16 = 0, Win32 = 1 };

enum TypeFlag : uint16_t {
    kTypeCanCreate = 0x2,
    kTypeHidden = 0x10,
    kTypeControl = 0x20,
    kTypeDual = 0x40,
    kTypeNonExtensible = 0x80,
    kTypeOleAutomation = 0x100,
    kTypeDispatchable = 0x1000,
};

enum FunctionFlag : uint16_t {
    kFunctionBindable = 0x4,
    kFunctionDefaultBind = 0x20,
    kFunctionUiDefault = 0x200,
    kFunctionNonBrowsable = 0x400,
};

enum ImplementationFlag : uint16_t {
    kImplementationDefault = 0x1,
    kImplementationSource = 0x2,
};

// What an argument or a result holds. The enumerations are named after their own type
// description; `AlignmentConstants` is our stand-in for the framework's alignment enumeration.
enum class ValueType {
    Void,
    I2,
    Boolean,
    Text,
    Variant,
    Date,
    OleColor,
    Font,
    Object,
    AlignmentConstants,
    AlignmentVConstants,
    Appearance,
    BorderStyle,
    DigitosAño,
    DigitosDiaMes,
    FormatoConstants,
};
// The name a type library gives the type: "short", "BSTR", "OLE_COLOR", "Font", "DigitosAño"...
std::string_view TypeName(ValueType type) noexcept;

enum class Passing { ByValue, ByReference };

struct Parameter {
    std::string_view name;
    ValueType type;
    Passing passing;
    bool optional = false;
};

enum class MemberKind { Property, Method };
// How a property is written: not at all, with the value (put), or with an object reference (putref).
enum class Write { None, Put, PutRef };

// A member of _Tarvik. `flags` apply to every slot of the member.
struct Member {
    std::string_view name;
    int32_t dispid;
    MemberKind kind;
    ValueType type;                        // a property's value; Void for a method
    Write write;                           // None for read-only properties and methods
    Parameter writeArgument;               // meaningful when write is not None
    std::span<const Parameter> arguments;  // a method's
    uint16_t flags;
    std::string_view help;  // empty: none
};

// The dispatch flag of a slot, with the values IDispatch::Invoke uses.
enum class InvokeKind : uint16_t { Method = 1, PropertyGet = 2, PropertyPut = 4, PropertyPutRef = 8 };

// One entry of the interface's function table: a property's read, its write, or a method.
struct Slot {
    const Member* member;  // never null; into Members()
    InvokeKind invoke;
    std::span<const Parameter> Parameters() const noexcept;
    ValueType Result() const noexcept;  // the value a read returns; Void for writes and methods
};

struct Event {
    std::string_view name;
    int32_t dispid;
    std::span<const Parameter> parameters;
    std::string_view help;  // empty: none
};

struct Constant {
    std::string_view name;
    int32_t value;
    // Each constant is documented by its own name.
    std::string_view HelpString() const noexcept { return name; }
};

struct Enumeration {
    std::string_view name;
    ValueType type;
    Guid guid;
    std::span<const Constant> constants;
};

enum class TypeKind { Interface, CoClass, DispInterface, Enumeration };

struct TypeDescription {
    std::string_view name;
    TypeKind kind;
    Guid guid;
    uint16_t flags;
    std::string_view help;  // empty: none
};

// A type of another library that ours refers to.
struct ExternalType {
    std::string_view name;
    Guid guid;
};

struct ExternalLibrary {
    std::string_view name;
    std::string_view file;
    Guid guid;
    uint16_t majorVersion;
    uint16_t minorVersion;
    std::span<const ExternalType> types;
};

struct Implementation {
    std::string_view interfaceName;
    uint16_t flags;
};

struct Library {
    std::string_view name;
    std::string_view help;
    Guid guid;
    uint32_t lcid;
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint16_t flags;
    SysKind sysKind;
};

const Library& TypeLibrary() noexcept;
// The standard OLE library, for IDispatch, Font and OLE_COLOR.
const ExternalLibrary& StandardOleLibrary() noexcept;

// The nine type descriptions in library order: _Tarvik, Tarvik, __Tarvik, then the enumerations.
std::span<const TypeDescription> TypeDescriptions() noexcept;
const TypeDescription& DispatchInterface() noexcept;  // _Tarvik
const TypeDescription& ControlClass() noexcept;       // Tarvik
const TypeDescription& EventInterface() noexcept;     // __Tarvik
// The interfaces the class implements, default interface first.
std::span<const Implementation> ClassImplementations() noexcept;

// _Tarvik's members in slot order, and the slots they expand to (a read before its write).
std::span<const Member> Members() noexcept;
std::span<const Slot> Slots() noexcept;
// Found as a dispatch interface finds names: case-insensitively, the ñ of Año included.
// Null when there is none.
const Member* MemberNamed(std::string_view name) noexcept;
const Member* MemberWithId(int32_t dispid) noexcept;

std::span<const Event> Events() noexcept;
const Event* EventNamed(std::string_view name) noexcept;
const Event* EventWithId(int32_t dispid) noexcept;

// The six enumerations of the library, in library order.
std::span<const Enumeration> Enumerations() noexcept;
// The framework's alignment values 0 to 2, which the library carries after the nine
// descriptions because we ship no framework library to refer to.
const Enumeration& AlignmentEnumeration() noexcept;
// The enumeration a value type names; null for the other types.
const Enumeration* EnumerationOf(ValueType type) noexcept;

}  // namespace tarvik::server
