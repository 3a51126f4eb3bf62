/*
 * Checks the type information a control server publishes: library attributes, nine type
 * descriptions, interface members, events, enumerations and GUID encodings. Most tests hold a
 * literal expected table and walk it in step with the library's own sequence, so position counts
 * as much as content. The interface table kTable is shared by three tests: one compares members
 * row by row, one derives the expected slot sequence from it, and one looks up its dispids. Sizes
 * are asserted before the index loops, because a mismatch there would make the indexing run past
 * an end. The tests only read the description and depend on no order among themselves.
 */
#include <tarvik/server/type_library.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tarvik::server {
namespace {

using enum ValueType;

TEST(TypeLibrary, LibraryAttributes) {
    const Library& library = TypeLibrary();
    EXPECT_EQ(library.name, "Tarvikon");
    EXPECT_EQ(library.help, "Control Tarvik");
    EXPECT_EQ(library.lcid, 1033u);
    EXPECT_EQ(library.majorVersion, 5);
    EXPECT_EQ(library.minorVersion, 0);
    EXPECT_EQ(library.flags, kLibraryControl);
    EXPECT_EQ(library.sysKind, SysKind::Win32);
}

TEST(TypeLibrary, RefersToTheStandardOleTypes) {
    const ExternalLibrary& ole = StandardOleLibrary();
    EXPECT_EQ(ole.guid, kStandardOleLibraryGuid);
    EXPECT_EQ(ole.majorVersion, 2);
    // ElementsAre fixes both the order and the number of the names, so adding a type to the
    // external library fails here until the list is extended.
    std::vector<std::string_view> names;
    for (const ExternalType& type : ole.types) names.push_back(type.name);
    EXPECT_THAT(names, testing::ElementsAre("IDispatch", "Font", "OLE_COLOR"));
    EXPECT_EQ(TypeName(Font), "Font");
    EXPECT_EQ(TypeName(OleColor), "OLE_COLOR");
    // The published name differs from the enumerator: Object must print as the dispatch
    // interface's name, not as "Object". The same three names appear in the list above, so
    // TypeName and the external library have to agree.
    EXPECT_EQ(TypeName(Object), "IDispatch");
}

TEST(TypeLibrary, NineTypeDescriptionsInOrder) {
    struct Expected {
        std::string_view name;
        TypeKind kind;
        uint16_t flags;
    };
    // The order matters to other tests as well: the interface, the class and the event interface
    // take indexes 0 to 2, and the enumerations follow from index 3.
    const Expected expected[] = {
        {"_Tarvik", TypeKind::Interface,
         kTypeHidden | kTypeDual | kTypeNonExtensible | kTypeOleAutomation | kTypeDispatchable},
        {"Tarvik", TypeKind::CoClass, kTypeCanCreate | kTypeControl},
        {"__Tarvik", TypeKind::DispInterface, kTypeHidden | kTypeNonExtensible | kTypeDispatchable},
        {"DigitosDiaMes", TypeKind::Enumeration, 0},
        {"DigitosAño", TypeKind::Enumeration, 0},
        {"Appearance", TypeKind::Enumeration, 0},
        {"BorderStyle", TypeKind::Enumeration, 0},
        {"AlignmentVConstants", TypeKind::Enumeration, 0},
        {"FormatoConstants", TypeKind::Enumeration, 0},
    };
    const auto types = TypeDescriptions();
    // An ASSERT rather than an EXPECT, since the loop below is bounded by types.size() and also
    // indexes expected.
    ASSERT_EQ(types.size(), std::size(expected));
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(types[i].name, expected[i].name);
        EXPECT_EQ(types[i].kind, expected[i].kind);
        // The whole flag word is compared, so a surplus bit fails just as a missing one does; the
        // enumerations must have exactly 0.
        EXPECT_EQ(types[i].flags, expected[i].flags);
    }
    // The accessors are checked apart from the table, which has no GUID column. This ties each
    // accessor to its own constant, so swapping the interface and event GUIDs would be noticed.
    EXPECT_EQ(DispatchInterface().guid, kInterfaceGuid);
    EXPECT_EQ(ControlClass().guid, kClassGuid);
    EXPECT_EQ(EventInterface().guid, kEventInterfaceGuid);
}

TEST(TypeLibrary, EveryIdentifierIsDistinct) {
    // The set starts with the two GUIDs that do not come from TypeDescriptions(): the library's
    // own and that of the alignment enumeration, which is described separately.
    std::set<std::string> guids{GuidText(TypeLibrary().guid), GuidText(AlignmentEnumeration().guid)};
    for (const TypeDescription& type : TypeDescriptions()) guids.insert(GuidText(type.guid));
    // A set drops duplicates, so its size equals the number of inserted texts only if no two are
    // equal. With nine descriptions that is 9 + 2 = 11; one repeated GUID would leave 10.
    EXPECT_EQ(guids.size(), TypeDescriptions().size() + 2);
}

TEST(TypeLibrary, EnumerationDescriptionsFollowTheEnumerations) {
    const auto enumerations = Enumerations();
    // The 3 stands for the interface, class and event interface that precede the enumerations: 6 +
    // 3 = 9. Another type placed before the enumerations would change this number and the 3 + i
    // offsets below.
    ASSERT_EQ(enumerations.size() + 3, TypeDescriptions().size());
    for (std::size_t i = 0; i < enumerations.size(); ++i) {
        EXPECT_EQ(TypeDescriptions()[3 + i].name, enumerations[i].name);
        EXPECT_EQ(TypeDescriptions()[3 + i].guid, enumerations[i].guid);
    }
}

TEST(TypeLibrary, ClassImplementsBothInterfaces) {
    const auto implementations = ClassImplementations();
    ASSERT_EQ(implementations.size(), 2u);
    EXPECT_EQ(implementations[0].interfaceName, "_Tarvik");
    EXPECT_EQ(implementations[0].flags, kImplementationDefault);
    EXPECT_EQ(implementations[1].interfaceName, "__Tarvik");
    // Both implementations are marked default without conflict, because COM keeps one default for
    // incoming calls and another for outgoing events. The source bit is what puts __Tarvik on the
    // event side.
    EXPECT_EQ(implementations[1].flags, kImplementationDefault | kImplementationSource);
}

// ---- _Tarvik, row by row as published.

enum class Access { ReadOnly, ByValue, ByReference, ObjectReference, Method };

// One expected member of the interface. A property's read and write are folded into a single row,
// with access telling which write it has, if it has one.
struct Row {
    std::string_view name;
    int32_t dispid;
    ValueType type;
    Access access;
    // Left empty for read-only properties and methods, which have no write argument; the
    // comparison is skipped for them.
    std::string_view argument;
    uint16_t flags;
    std::string_view help;
};

// Used by the Text row alone; the other rows have either no flags or just the non-browsable one.
constexpr uint16_t kTextFlags = kFunctionBindable | kFunctionDefaultBind | kFunctionUiDefault;

// Rows are matched to members by index, so they must keep the declaration order, which is not
// sorted by name or dispid. A member inserted in the middle needs its row at the same place, or
// each later row is compared with the wrong member.
const Row kTable[] = {
    {"Alignment", 0x6803001C, AlignmentConstants, Access::ByReference, "n_Alignment", 0,
     "Indica el tipo de justificación del texto dentro del control"},
    {"AlignmentV", 0x6803001B, AlignmentVConstants, Access::ByValue, "New_AlignmentV", 0,
     "Establece la alineación vertical del texto"},
    {"Año", 0x68030018, I2, Access::ByValue, "New_Año", 0,
     "Devuelve o establece el valor del año indicado en la fecha"},
    {"Appearance", 0x68030017, Appearance, Access::ByReference, "n_Appearance", 0,
     "Establece el tipo de efecto en el control"},
    {"DigitosAño", 0x68030016, DigitosAño, Access::ByValue, "New_DigitosAño", 0,
     "Indica el número de dígitos que se usarán para presentar el año"},
    {"DigitosDiaMes", 0x68030015, DigitosDiaMes, Access::ByValue, "New_DigitosDiaMes", 0,
     "Indica el número de dígitos que se usarán para presentar el día y el mes"},
    {"Text", 0, ValueType::Variant, Access::ByReference, "n_Text", kTextFlags,
     "Devuelve o establece la fecha completa en el control"},
    {"Crystal", 0x68030014, Text, Access::ReadOnly, "", 0, ""},
    {"Dia", 0x68030013, I2, Access::ByReference, "n_Dia", 0, "Devuelve o establece el día correspondiente a la fecha"},
    {"Font", -512, Font, Access::ObjectReference, "New_Font", 0, "Establece la fuente que se usará en el control"},
    {"ForeColor", 0x68030012, OleColor, Access::ByReference, "n_ForeColor", 0, "Establece el color del texto"},
    {"Mes", 0x6803000C, I2, Access::ByReference, "n_Mes", 0,
     "Devuelve o establece el mes de la fecha indicada en el control"},
    {"Separador", 0x6803000B, Text, Access::ByValue, "New_Separador", 0,
     "Indica el carácter que actuará como separador entre las partes de la fecha"},
    {"BorderStyle", 0x6803000A, BorderStyle, Access::ByValue, "New_BorderStyle", 0,
     "Devuelve o establece el estilo del borde de un objeto."},
    {"AutoSize", 0x68030009, Boolean, Access::ByValue, "New_AutoSize", 0,
     "Determina si un control cambia de tamaño automáticamente para mostrar su contenido completo."},
    {"Enabled", 0x68030008, Boolean, Access::ByValue, "New_Enabled", 0,
     "Devuelve o establece un valor que determina si un objeto puede responder a eventos generados por el usuario."},
    {"Locked", 0x68030007, Boolean, Access::ByValue, "New_Locked", 0, "Determina si es posible modificar un control."},
    {"BackColor", 0x68030006, OleColor, Access::ByValue, "New_BackColor", 0, "Establece el color de fondo del control"},
    {"PopupMenu", 0x6003003C, Void, Access::Method, "", 0, "Muestra un menú contextual en un objeto MDIForm o Form."},
    {"Reset", 0x6003003E, Void, Access::Method, "", 0, "Pone la fecha actual en el control"},
    {"SelFocus", 0x68030004, Boolean, Access::ByValue, "New_SelFocus", 0,
     "Establece si se selecciona el texto al recibir el foco"},
    {"Acerca_De", -552, Void, Access::Method, "", 0, ""},
    {"SelStart", 0x68030003, I2, Access::ReadOnly, "", kFunctionNonBrowsable,
     "Devuelve o establece el punto inicial del texto seleccionado."},
    {"SQL", 0x68030002, ValueType::Variant, Access::ReadOnly, "", kFunctionNonBrowsable,
     "Devuelve la fecha formateada para usar en instrucciones SQL"},
    {"DText", 0x68030001, Date, Access::ReadOnly, "", kFunctionNonBrowsable, "Devuelve la fecha en tipo Date"},
    {"Formato", 0x68030000, FormatoConstants, Access::ByValue, "New_Formato", 0, "Especifica el formato de la fecha"},
};

// Reduces a member's kind, write form and argument passing to the one value that a row holds. The
// kind is tested first because a method has no property write to classify.
Access AccessOf(const Member& member) {
    if (member.kind == MemberKind::Method) return Access::Method;
    switch (member.write) {
    case Write::None: return Access::ReadOnly;
    // Decided before passing is looked at, so a put-by-reference property gives ObjectReference
    // however its argument is passed. Font is the one such row.
    case Write::PutRef: return Access::ObjectReference;
    case Write::Put: break;
    }
    // Reached for a plain put only. Alignment, whose argument is passed by reference, gives
    // ByReference; AlignmentV gives ByValue.
    return member.writeArgument.passing == Passing::ByReference ? Access::ByReference : Access::ByValue;
}

TEST(TarvikMembers, MembersMatchThePublishedTable) {
    const auto members = Members();
    ASSERT_EQ(members.size(), std::size(kTable));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        const Row& row = kTable[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(member.name, row.name);
        EXPECT_EQ(member.dispid, row.dispid);
        EXPECT_EQ(member.type, row.type);
        EXPECT_EQ(AccessOf(member), row.access);
        EXPECT_EQ(member.flags, row.flags);
        EXPECT_EQ(member.help, row.help);
        // The write argument is examined only when a write exists. Its type must equal the
        // property's own, so a value that was read can be written back unchanged.
        if (member.write != Write::None) {
            EXPECT_EQ(member.writeArgument.name, row.argument);
            EXPECT_EQ(member.writeArgument.type, member.type);
            EXPECT_FALSE(member.writeArgument.optional);
        }
        // No property takes index arguments; a method's arguments are left to the PopupMenu test.
        if (member.kind == MemberKind::Property) {
            EXPECT_TRUE(member.arguments.empty());
        }
    }
}

// The write's argument is named New_ plus the property when passed by value, n_ plus it by reference.
TEST(TarvikMembers, WriteArgumentsFollowTheNamingRule) {
    for (const Member& member : Members()) {
        if (member.write == Write::None) continue;
        SCOPED_TRACE(member.name);
        // This also pins down how Font's argument is passed, which AccessOf does not report: the
        // table names it New_Font, so the rule holds only if it is not passed by reference.
        const bool byReference = member.writeArgument.passing == Passing::ByReference;
        EXPECT_EQ(member.writeArgument.name, std::string(byReference ? "n_" : "New_") + std::string(member.name));
    }
}

TEST(TarvikMembers, PopupMenuArguments) {
    const Member* popup = MemberNamed("PopupMenu");
    // Stops the test when the lookup finds nothing, as the lines below dereference the pointer.
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->arguments.size(), 5u);
    EXPECT_EQ(popup->arguments[0].name, "Menu");
    EXPECT_EQ(popup->arguments[0].type, Object);
    EXPECT_EQ(popup->arguments[0].passing, Passing::ByReference);
    EXPECT_FALSE(popup->arguments[0].optional);
    const std::string_view optionalNames[] = {"Flags", "X", "Y", "DefaultMenu"};
    // Starts at 1 because argument 0 is the required Menu, checked above. The names are therefore
    // offset by one: arguments[1] is "Flags" and arguments[4] is "DefaultMenu".
    for (std::size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(optionalNames[i - 1]);
        EXPECT_EQ(popup->arguments[i].name, optionalNames[i - 1]);
        EXPECT_EQ(popup->arguments[i].type, ValueType::Variant);
        EXPECT_EQ(popup->arguments[i].passing, Passing::ByReference);
        EXPECT_TRUE(popup->arguments[i].optional);
    }
    EXPECT_TRUE(MemberNamed("Reset")->arguments.empty());
    EXPECT_TRUE(MemberNamed("Acerca_De")->arguments.empty());
}

TEST(TarvikMembers, SlotsPutEachReadBeforeItsWrite) {
    std::vector<std::string> seen;
    for (const Slot& slot : Slots()) {
        // Turns the invoke kind into a word, so that a failure prints a readable list such as
        // "Font get", "Font putref" instead of numbers.
        const char* kind = slot.invoke == InvokeKind::PropertyGet      ? "get"
                           : slot.invoke == InvokeKind::PropertyPut    ? "put"
                           : slot.invoke == InvokeKind::PropertyPutRef ? "putref"
                                                                       : "call";
        seen.push_back(std::string(slot.member->name) + " " + kind);
    }
    // The expected sequence is derived from kTable, so a new row extends it without further edits.
    // Slots must follow member order, with a property's get directly before its put or putref.
    std::vector<std::string> expected;
    for (const Row& row : kTable) {
        const std::string name(row.name);
        switch (row.access) {
        case Access::Method: expected.push_back(name + " call"); break;
        case Access::ReadOnly: expected.push_back(name + " get"); break;
        case Access::ObjectReference: expected.insert(expected.end(), {name + " get", name + " putref"}); break;
        // Takes in ByValue and ByReference together: how the argument is passed changes the
        // signature but not the kind of slot.
        default: expected.insert(expected.end(), {name + " get", name + " put"}); break;
        }
    }
    EXPECT_EQ(seen, expected);
    // A literal count, independent of the table. Of the 26 rows, 19 are writable and give two
    // slots each, 4 are read-only and 3 are methods: 38 + 4 + 3 = 45. Adding a member means
    // changing this number too.
    EXPECT_EQ(Slots().size(), 45u);
}

TEST(TarvikMembers, SlotSignatures) {
    for (const Slot& slot : Slots()) {
        SCOPED_TRACE(std::string(slot.member->name));
        switch (slot.invoke) {
        case InvokeKind::PropertyGet:
            EXPECT_TRUE(slot.Parameters().empty());
            EXPECT_EQ(slot.Result(), slot.member->type);
            break;
        case InvokeKind::PropertyPut:
        case InvokeKind::PropertyPutRef:
            ASSERT_EQ(slot.Parameters().size(), 1u);
            // Addresses are compared, not contents: the slot has to expose the member's own
            // writeArgument, and an equal copy would fail. The size assertion above makes index 0
            // valid.
            EXPECT_EQ(&slot.Parameters()[0], &slot.member->writeArgument);
            EXPECT_EQ(slot.Result(), Void);
            break;
        case InvokeKind::Method:
            // Again an identity check: the parameters must begin at the same storage as the
            // member's argument list.
            EXPECT_EQ(slot.Parameters().data(), slot.member->arguments.data());
            EXPECT_EQ(slot.Result(), Void);
            break;
        }
    }
}

TEST(TarvikMembers, LookupByNameFoldsCaseTheEnieIncluded) {
    struct Case {
        std::string_view asked;
        std::string_view found;  // empty: none
    };
    // Folding that handles only ASCII letters would miss "AÑO", since Ñ lies outside ASCII. The
    // last four rows must find nothing: "Ano" shows that ñ is not reduced to n, "Tex" that a
    // prefix is not enough, "" that an empty name matches no member, and "Change" that events are
    // not searched.
    const Case cases[] = {
        {"Text", "Text"},
        {"TEXT", "Text"},
        {"text", "Text"},
        {"Año", "Año"},
        {"AÑO", "Año"},
        {"año", "Año"},
        {"aÑo", "Año"},
        {"digitosaño", "DigitosAño"},
        {"DIGITOSAÑO", "DigitosAño"},
        {"acerca_de", "Acerca_De"},
        {"Ano", ""},
        {"Tex", ""},
        {"", ""},
        {"Change", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked));
        const Member* member = MemberNamed(c.asked);
        if (c.found.empty()) {
            EXPECT_EQ(member, nullptr);
        } else {
            ASSERT_NE(member, nullptr);
            // The result carries the declared spelling, not the one asked for: "DIGITOSAÑO" yields
            // "DigitosAño".
            EXPECT_EQ(member->name, c.found);
        }
    }
}

TEST(TarvikMembers, LookupByIdentifier) {
    for (const Row& row : kTable) {
        // The loop also proves the dispids unique. If two rows shared one, the lookup would give
        // the same member for both and the name check would fail for one of them.
        const Member* member = MemberWithId(row.dispid);
        ASSERT_NE(member, nullptr) << row.name;
        EXPECT_EQ(member->name, row.name);
    }
    // Zero is a genuine identifier here and negative ones are too, so neither can serve as a "not
    // found" mark; a miss is reported by a null pointer.
    EXPECT_EQ(MemberWithId(0)->name, "Text");
    EXPECT_EQ(MemberWithId(-512)->name, "Font");
    EXPECT_EQ(MemberWithId(-552)->name, "Acerca_De");
    // 1 is the dispid of the Change event, which belongs to the other interface and must not be
    // found among the members.
    EXPECT_EQ(MemberWithId(1), nullptr);
    // A gap in the numbering, between SelFocus at 0x68030004 and BackColor at 0x68030006; the
    // lookup must not settle for a neighbour.
    EXPECT_EQ(MemberWithId(0x68030005), nullptr);
}

// ---- __Tarvik

TEST(TarvikEvents, EventsInOrder) {
    const auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    // Collects the parameter names in order, so one ElementsAre can check their count and
    // sequence. The views point into the event data and copy no text.
    const auto names = [](const Event& e) {
        std::vector<std::string_view> out;
        for (const Parameter& p : e.parameters) out.push_back(p.name);
        return out;
    };
    EXPECT_EQ(events[0].name, "Change");
    EXPECT_EQ(events[0].dispid, 1);
    EXPECT_EQ(events[0].help, "Ocurre cuando el contenido de un control ha cambiado.");
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(events[1].name, "KeyDown");
    EXPECT_EQ(events[1].dispid, 2);
    EXPECT_THAT(names(events[1]), testing::ElementsAre("KeyCode", "Shift"));
    EXPECT_EQ(events[2].name, "KeyPress");
    EXPECT_EQ(events[2].dispid, 3);
    EXPECT_THAT(names(events[2]), testing::ElementsAre("KeyAscii"));
    EXPECT_EQ(events[3].name, "KeyUp");
    EXPECT_EQ(events[3].dispid, 4);
    EXPECT_THAT(names(events[3]), testing::ElementsAre("KeyCode", "Shift"));
    for (const Event& event : events) {
        SCOPED_TRACE(std::string(event.name));
        // Change is the only event with a help text; the other three must leave it empty.
        if (event.dispid != 1) {
            EXPECT_TRUE(event.help.empty());
        }
        // Holds for the parameters of all events: 16-bit, required and by reference, which lets a
        // handler's change reach the code that raised the event. Change has none, so the loop does
        // nothing for it.
        for (const Parameter& p : event.parameters) {
            EXPECT_EQ(p.type, I2);
            EXPECT_EQ(p.passing, Passing::ByReference);
            EXPECT_FALSE(p.optional);
        }
    }
}

TEST(TarvikEvents, Lookup) {
    // Event names fold case just as member names do.
    EXPECT_EQ(EventNamed("keypress")->dispid, 3);
    // Members and events are separate sets: Text exists only as a property, and dispid 0, tested
    // below, belongs to it and to no event.
    EXPECT_EQ(EventNamed("Text"), nullptr);
    EXPECT_EQ(EventWithId(4)->name, "KeyUp");
    EXPECT_EQ(EventWithId(0), nullptr);
}

// ---- Enumerations

TEST(TypeLibraryEnumerations, ConstantsValuesAndHelpStrings) {
    // The constants have no separate help column, because each one's help string is expected to be
    // its own name.
    struct Expected {
        std::string_view name;
        ValueType type;
        std::vector<std::pair<std::string_view, int32_t>> constants;
    };
    const Expected expected[] = {
        {"DigitosDiaMes", DigitosDiaMes, {{"Uno", 1}, {"Dos", 2}}},
        {"DigitosAño", DigitosAño, {{"tvFyy", 2}, {"tvFyyyy", 4}}},
        {"Appearance", Appearance, {{"tvFlat", 0}, {"tv3d", 1}}},
        {"BorderStyle", BorderStyle, {{"Ninguno", 0}, {"Sencillo", 1}}},
        {"AlignmentVConstants", AlignmentVConstants, {{"tvTop", 0}, {"tvMiddle", 1}, {"tvBottom", 2}}},
        {"FormatoConstants", FormatoConstants, {{"tvEspañol", 0}, {"tvAmericano", 1}}},
    };
    const auto enumerations = Enumerations();
    ASSERT_EQ(enumerations.size(), std::size(expected));
    for (std::size_t i = 0; i < enumerations.size(); ++i) {
        const Enumeration& enumeration = enumerations[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(enumeration.name, expected[i].name);
        EXPECT_EQ(enumeration.type, expected[i].type);
        // Compares addresses, so the sequence from Enumerations() and the lookup by type must lead
        // to the same stored object. Returning the enumerations by copy would break this even with
        // equal contents.
        EXPECT_EQ(EnumerationOf(enumeration.type), &enumeration);
        EXPECT_EQ(TypeName(enumeration.type), enumeration.name);
        // Guards the inner loop's indexing. A failure here ends the whole test, so the
        // enumerations after it are not checked in that run.
        ASSERT_EQ(enumeration.constants.size(), expected[i].constants.size());
        for (std::size_t k = 0; k < enumeration.constants.size(); ++k) {
            EXPECT_EQ(enumeration.constants[k].name, expected[i].constants[k].first);
            EXPECT_EQ(enumeration.constants[k].value, expected[i].constants[k].second);
            EXPECT_EQ(enumeration.constants[k].HelpString(), expected[i].constants[k].first);
        }
    }
}

TEST(TypeLibraryEnumerations, AlignmentStandsInForTheFrameworkValues) {
    const Enumeration& alignment = AlignmentEnumeration();
    EXPECT_EQ(alignment.name, "AlignmentConstants");
    // The lookup by type must find this enumeration although Enumerations() does not list it, so a
    // search of that sequence alone would not be enough.
    EXPECT_EQ(EnumerationOf(AlignmentConstants), &alignment);
    ASSERT_EQ(alignment.constants.size(), 3u);
    EXPECT_EQ(alignment.constants[0].name, "vbLeftJustify");
    EXPECT_EQ(alignment.constants[0].value, 0);
    // The values do not run from left to right: right is 1 and centre is 2.
    EXPECT_EQ(alignment.constants[1].name, "vbRightJustify");
    EXPECT_EQ(alignment.constants[1].value, 1);
    EXPECT_EQ(alignment.constants[2].name, "vbCenter");
    EXPECT_EQ(alignment.constants[2].value, 2);
    // The enumeration must stay out of the published descriptions; the count of nine and the GUID
    // test, which adds its identifier separately, rely on that.
    for (const TypeDescription& type : TypeDescriptions()) EXPECT_NE(type.name, alignment.name);
    // A type that is no enumeration gives null, so callers can use the lookup to tell the two
    // apart.
    EXPECT_EQ(EnumerationOf(I2), nullptr);
}

TEST(Guids, TextAndBinaryLayout) {
    EXPECT_EQ(GuidText(kIDispatchGuid), "{00020400-0000-0000-C000-000000000046}");
    EXPECT_EQ(GuidText(kFontGuid), "{BEF6E003-A874-101A-8BBA-00AA00300CAB}");
    // The first three GUID fields are stored with the low byte first and the last eight bytes in
    // the order they are written. BEF6E003 becomes 03 E0 F6 BE, A874 becomes 74 A8 and 101A
    // becomes 1A 10, while 8BBA stays 8B BA.
    const std::array<uint8_t, 16> fontBytes{0x03, 0xE0, 0xF6, 0xBE, 0x74, 0xA8, 0x1A, 0x10,
                                            0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB};
    EXPECT_EQ(GuidBytes(kFontGuid), fontBytes);
}

}  // namespace
}  // namespace tarvik::server
