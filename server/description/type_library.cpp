#include <tarvik/server/type_library.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

#include <tarvik/platform/conversions.hpp>

namespace tarvik::server {

namespace {

using enum ValueType;
using enum Passing;

constexpr Library kLibrary{
    .name = "Tarvikon",
    .help = "Control Tarvik",
    .guid = kLibraryGuid,
    .lcid = 1033,
    .majorVersion = 5,
    .minorVersion = 0,
    .flags = kLibraryControl,
    .sysKind = SysKind::Win32,
};

constexpr ExternalType kStandardOleTypes[] = {
    {"IDispatch", kIDispatchGuid},
    {"Font", kFontGuid},
    {"OLE_COLOR", kOleColorGuid},
};

constexpr ExternalLibrary kStandardOle{
    .name = "stdole",
    .file = "stdole2.tlb",
    .guid = kStandardOleLibraryGuid,
    .majorVersion = 2,
    .minorVersion = 0,
    .types = kStandardOleTypes,
};

// ---- _Tarvik

constexpr Member ReadOnly(std::string_view name, int32_t dispid, ValueType type, uint16_t flags,
                          std::string_view help) {
    return {name, dispid, MemberKind::Property, type, Write::None, {}, {}, flags, help};
}

constexpr Member ReadWrite(std::string_view name, int32_t dispid, ValueType type, Passing passing,
                           std::string_view argument, std::string_view help, uint16_t flags = 0) {
    return {name, dispid, MemberKind::Property, type, Write::Put, {argument, type, passing}, {}, flags, help};
}

// A write that takes an object reference (putref); the reference itself travels by value.
constexpr Member ReadSet(std::string_view name, int32_t dispid, ValueType type, std::string_view argument,
                         std::string_view help) {
    return {name, dispid, MemberKind::Property, type, Write::PutRef, {argument, type, ByValue}, {}, 0, help};
}

constexpr Member Method(std::string_view name, int32_t dispid, std::span<const Parameter> arguments,
                        std::string_view help) {
    return {name, dispid, MemberKind::Method, Void, Write::None, {}, arguments, 0, help};
}

constexpr Parameter kPopupMenuArguments[] = {
    {"Menu", Object, ByReference},
    {"Flags", ValueType::Variant, ByReference, true},
    {"X", ValueType::Variant, ByReference, true},
    {"Y", ValueType::Variant, ByReference, true},
    {"DefaultMenu", ValueType::Variant, ByReference, true},
};

constexpr uint16_t kTextFlags = kFunctionBindable | kFunctionDefaultBind | kFunctionUiDefault;

constexpr Member kMembers[] = {
    ReadWrite("Alignment", 0x6803001C, AlignmentConstants, ByReference, "n_Alignment",
              "Indica el tipo de justificación del texto dentro del control"),
    ReadWrite("AlignmentV", 0x6803001B, AlignmentVConstants, ByValue, "New_AlignmentV",
              "Establece la alineación vertical del texto"),
    ReadWrite("Año", 0x68030018, I2, ByValue, "New_Año", "Devuelve o establece el valor del año indicado en la fecha"),
    ReadWrite("Appearance", 0x68030017, Appearance, ByReference, "n_Appearance",
              "Establece el tipo de efecto en el control"),
    ReadWrite("DigitosAño", 0x68030016, DigitosAño, ByValue, "New_DigitosAño",
              "Indica el número de dígitos que se usarán para presentar el año"),
    ReadWrite("DigitosDiaMes", 0x68030015, DigitosDiaMes, ByValue, "New_DigitosDiaMes",
              "Indica el número de dígitos que se usarán para presentar el día y el mes"),
    ReadWrite("Text", 0, ValueType::Variant, ByReference, "n_Text",
              "Devuelve o establece la fecha completa en el control", kTextFlags),
    ReadOnly("Crystal", 0x68030014, Text, 0, ""),
    ReadWrite("Dia", 0x68030013, I2, ByReference, "n_Dia", "Devuelve o establece el día correspondiente a la fecha"),
    ReadSet("Font", -512, Font, "New_Font", "Establece la fuente que se usará en el control"),
    ReadWrite("ForeColor", 0x68030012, OleColor, ByReference, "n_ForeColor", "Establece el color del texto"),
    ReadWrite("Mes", 0x6803000C, I2, ByReference, "n_Mes",
              "Devuelve o establece el mes de la fecha indicada en el control"),
    ReadWrite("Separador", 0x6803000B, Text, ByValue, "New_Separador",
              "Indica el carácter que actuará como separador entre las partes de la fecha"),
    ReadWrite("BorderStyle", 0x6803000A, BorderStyle, ByValue, "New_BorderStyle",
              "Devuelve o establece el estilo del borde de un objeto."),
    ReadWrite("AutoSize", 0x68030009, Boolean, ByValue, "New_AutoSize",
              "Determina si un control cambia de tamaño automáticamente para mostrar su contenido completo."),
    ReadWrite("Enabled", 0x68030008, Boolean, ByValue, "New_Enabled",
              "Devuelve o establece un valor que determina si un objeto puede responder a eventos generados por el "
              "usuario."),
    ReadWrite("Locked", 0x68030007, Boolean, ByValue, "New_Locked", "Determina si es posible modificar un control."),
    ReadWrite("BackColor", 0x68030006, OleColor, ByValue, "New_BackColor", "Establece el color de fondo del control"),
    Method("PopupMenu", 0x6003003C, kPopupMenuArguments, "Muestra un menú contextual en un objeto MDIForm o Form."),
    Method("Reset", 0x6003003E, {}, "Pone la fecha actual en el control"),
    ReadWrite("SelFocus", 0x68030004, Boolean, ByValue, "New_SelFocus",
              "Establece si se selecciona el texto al recibir el foco"),
    Method("Acerca_De", -552, {}, ""),
    ReadOnly("SelStart", 0x68030003, I2, kFunctionNonBrowsable,
             "Devuelve o establece el punto inicial del texto seleccionado."),
    ReadOnly("SQL", 0x68030002, ValueType::Variant, kFunctionNonBrowsable,
             "Devuelve la fecha formateada para usar en instrucciones SQL"),
    ReadOnly("DText", 0x68030001, Date, kFunctionNonBrowsable, "Devuelve la fecha en tipo Date"),
    ReadWrite("Formato", 0x68030000, FormatoConstants, ByValue, "New_Formato", "Especifica el formato de la fecha"),
};

constexpr std::size_t CountSlots() {
    std::size_t count = 0;
    for (const Member& member : kMembers) count += member.write == Write::None ? 1 : 2;
    return count;
}

constexpr InvokeKind WriteInvoke(Write write) {
    return write == Write::PutRef ? InvokeKind::PropertyPutRef : InvokeKind::PropertyPut;
}

constexpr auto MakeSlots() {
    std::array<Slot, CountSlots()> slots{};
    std::size_t next = 0;
    for (const Member& member : kMembers) {
        if (member.kind == MemberKind::Method) {
            slots[next++] = {&member, InvokeKind::Method};
            continue;
        }
        slots[next++] = {&member, InvokeKind::PropertyGet};
        if (member.write != Write::None) slots[next++] = {&member, WriteInvoke(member.write)};
    }
    return slots;
}

constexpr auto kSlots = MakeSlots();

// ---- __Tarvik

constexpr Parameter kKeyArguments[] = {
    {"KeyCode", I2, ByReference},
    {"Shift", I2, ByReference},
};
constexpr Parameter kKeyPressArguments[] = {
    {"KeyAscii", I2, ByReference},
};

constexpr Event kEvents[] = {
    {"Change", 1, {}, "Ocurre cuando el contenido de un control ha cambiado."},
    {"KeyDown", 2, kKeyArguments, ""},
    {"KeyPress", 3, kKeyPressArguments, ""},
    {"KeyUp", 4, kKeyArguments, ""},
};

// ---- Enumerations

constexpr Constant kDigitosDiaMes[] = {{"Uno", 1}, {"Dos", 2}};
constexpr Constant kDigitosAño[] = {{"tvFyy", 2}, {"tvFyyyy", 4}};
constexpr Constant kAppearance[] = {{"tvFlat", 0}, {"tv3d", 1}};
constexpr Constant kBorderStyle[] = {{"Ninguno", 0}, {"Sencillo", 1}};
constexpr Constant kAlignmentVConstants[] = {{"tvTop", 0}, {"tvMiddle", 1}, {"tvBottom", 2}};
constexpr Constant kFormatoConstants[] = {{"tvEspañol", 0}, {"tvAmericano", 1}};
constexpr Constant kAlignmentConstants[] = {{"vbLeftJustify", 0}, {"vbRightJustify", 1}, {"vbCenter", 2}};

constexpr Enumeration kEnumerations[] = {
    {"DigitosDiaMes", DigitosDiaMes, kDigitosDiaMesGuid, kDigitosDiaMes},
    {"DigitosAño", DigitosAño, kDigitosAñoGuid, kDigitosAño},
    {"Appearance", Appearance, kAppearanceGuid, kAppearance},
    {"BorderStyle", BorderStyle, kBorderStyleGuid, kBorderStyle},
    {"AlignmentVConstants", AlignmentVConstants, kAlignmentVConstantsGuid, kAlignmentVConstants},
    {"FormatoConstants", FormatoConstants, kFormatoConstantsGuid, kFormatoConstants},
};

constexpr Enumeration kAlignment{"AlignmentConstants", AlignmentConstants, kAlignmentConstantsGuid,
                                 kAlignmentConstants};

// ---- The nine descriptions

constexpr TypeDescription kInterface{
    "_Tarvik", TypeKind::Interface, kInterfaceGuid,
    kTypeHidden | kTypeDual | kTypeNonExtensible | kTypeOleAutomation | kTypeDispatchable, ""};
// Creatable as well as a control, so that tools offer it for creation by its class.
constexpr TypeDescription kClass{"Tarvik", TypeKind::CoClass, kClassGuid, kTypeCanCreate | kTypeControl, ""};
constexpr TypeDescription kEventInterface{"__Tarvik", TypeKind::DispInterface, kEventInterfaceGuid,
                                          kTypeHidden | kTypeNonExtensible | kTypeDispatchable, ""};

constexpr TypeDescription EnumerationDescription(const Enumeration& enumeration) {
    return {enumeration.name, TypeKind::Enumeration, enumeration.guid, 0, ""};
}

constexpr TypeDescription kTypeDescriptions[] = {
    kInterface,
    kClass,
    kEventInterface,
    EnumerationDescription(kEnumerations[0]),
    EnumerationDescription(kEnumerations[1]),
    EnumerationDescription(kEnumerations[2]),
    EnumerationDescription(kEnumerations[3]),
    EnumerationDescription(kEnumerations[4]),
    EnumerationDescription(kEnumerations[5]),
};
static_assert(std::size(kTypeDescriptions) == 3 + std::size(kEnumerations));

constexpr Implementation kClassImplementations[] = {
    {kInterface.name, kImplementationDefault},
    {kEventInterface.name, kImplementationDefault | kImplementationSource},
};

template <class T, class Match>
const T* FindIn(std::span<const T> items, Match match) noexcept {
    const auto found = std::find_if(items.begin(), items.end(), match);
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

std::string_view TypeName(ValueType type) noexcept {
    switch (type) {
    case Void: return "void";
    case I2: return "short";
    case Boolean: return "VARIANT_BOOL";
    case Text: return "BSTR";
    case ValueType::Variant: return "VARIANT";
    case Date: return "DATE";
    case OleColor: return "OLE_COLOR";
    case Font: return "Font";
    case Object: return "IDispatch";
    default: break;
    }
    const Enumeration* enumeration = EnumerationOf(type);
    return enumeration == nullptr ? std::string_view{} : enumeration->name;
}

std::span<const Parameter> Slot::Parameters() const noexcept {
    switch (invoke) {
    case InvokeKind::Method: return member->arguments;
    case InvokeKind::PropertyGet: return {};
    default: return {&member->writeArgument, 1};
    }
}

ValueType Slot::Result() const noexcept { return invoke == InvokeKind::PropertyGet ? member->type : Void; }

const Library& TypeLibrary() noexcept { return kLibrary; }
const ExternalLibrary& StandardOleLibrary() noexcept { return kStandardOle; }

std::span<const TypeDescription> TypeDescriptions() noexcept { return kTypeDescriptions; }
const TypeDescription& DispatchInterface() noexcept { return kTypeDescriptions[0]; }
const TypeDescription& ControlClass() noexcept { return kTypeDescriptions[1]; }
const TypeDescription& EventInterface() noexcept { return kTypeDescriptions[2]; }
std::span<const Implementation> ClassImplementations() noexcept { return kClassImplementations; }

std::span<const Member> Members() noexcept { return kMembers; }
std::span<const Slot> Slots() noexcept { return kSlots; }

const Member* MemberNamed(std::string_view name) noexcept {
    return FindIn(Members(), [name](const Member& m) { return conv::NamesEqual(m.name, name); });
}

const Member* MemberWithId(int32_t dispid) noexcept {
    return FindIn(Members(), [dispid](const Member& m) { return m.dispid == dispid; });
}

std::span<const Event> Events() noexcept { return kEvents; }

const Event* EventNamed(std::string_view name) noexcept {
    return FindIn(Events(), [name](const Event& e) { return conv::NamesEqual(e.name, name); });
}

const Event* EventWithId(int32_t dispid) noexcept {
    return FindIn(Events(), [dispid](const Event& e) { return e.dispid == dispid; });
}

std::span<const Enumeration> Enumerations() noexcept { return kEnumerations; }
const Enumeration& AlignmentEnumeration() noexcept { return kAlignment; }

const Enumeration* EnumerationOf(ValueType type) noexcept {
    if (type == AlignmentConstants) return &kAlignment;
    return FindIn(Enumerations(), [type](const Enumeration& e) { return e.type == type; });
}

}  // namespace tarvik::server
