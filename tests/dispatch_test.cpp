// The control through its dispatch interface, as a late-binding host calls it:
// every member by identifier and by name, the default member, by-reference
// arguments, and the errors a dispatch interface reports.
#include <gtest/gtest.h>

#include <vector>

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/server/dispatch.hpp>
#include <tarvik/server/type_library.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

using server::InvokeKind;

class DispatchTest : public ControlTest {
protected:
    DispatchTest() { form.SetUserMode(false); }  // reads raise no Change here

    Variant Get(int32_t dispid) { return server::Invoke(t, dispid, InvokeKind::PropertyGet, {}); }
    void Put(int32_t dispid, Variant value) {
        server::Invoke(t, dispid, InvokeKind::PropertyPut, std::span<Variant>(&value, 1));
    }
    static std::string Printed(const Variant& v) { return bag::PrintValue(v); }

    Tarvik& t = Place();
};

TEST_F(DispatchTest, EveryReadableMemberReadsTheSameByIdentifierAndByName) {
    for (const server::Member& m : server::Members()) {
        if (m.kind != server::MemberKind::Property) continue;
        SCOPED_TRACE(std::string(m.name));
        const Variant byId = Get(m.dispid);
        const Variant byName = server::GetProperty(t, m.name);
        EXPECT_EQ(Printed(byId), Printed(byName));
        EXPECT_FALSE(byId.IsEmpty());
    }
}

TEST_F(DispatchTest, ReadsGiveTheControlsValuesInTheirDeclaredTypes) {
    const struct {
        const char* name;
        const char* printed;
    } cases[] = {
        {"Text", "\"15/4/1998\""},
        {"DText", "#1998-04-15#"},
        {"SQL", "\"#4/15/1998#\""},
        {"Crystal", "\" Date(1998,4,15) \""},
        {"Dia", "15"},
        {"Mes", "4"},
        {"Año", "1998"},
        {"SelStart", "0"},
        {"Formato", "0"},
        {"Separador", "\"/\""},
        {"DigitosDiaMes", "1"},
        {"DigitosAño", "4"},
        {"Alignment", "0"},
        {"AlignmentV", "0"},
        {"AutoSize", "False"},
        {"Appearance", "1"},
        {"BorderStyle", "1"},
        {"BackColor", "16777215"},
        {"ForeColor", "-2147483640"},
        {"Enabled", "True"},
        {"Locked", "False"},
        {"SelFocus", "True"},
        {"Font", "Font(\"MS Sans Serif\", 8.25)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(server::GetProperty(t, c.name)), c.printed);
    }
    EXPECT_EQ(server::GetProperty(t, "Dia").type(), Variant::Type::I2);
    EXPECT_EQ(server::GetProperty(t, "Formato").type(), Variant::Type::I4);
    EXPECT_EQ(server::GetProperty(t, "Locked").type(), Variant::Type::Boolean);
}

TEST_F(DispatchTest, EveryWritablePropertyTakesItsValueThroughItsIdentifier) {
    const struct {
        const char* name;
        Variant value;
        const char* readBack;
    } cases[] = {
        {"Alignment", Variant(int32_t{2}), "2"},
        {"AlignmentV", Variant(int16_t{1}), "1"},
        {"Año", Variant(int16_t{2005}), "2005"},
        {"Appearance", Variant(int32_t{0}), "0"},
        {"DigitosAño", Variant(int32_t{2}), "2"},
        {"DigitosDiaMes", Variant(int16_t{2}), "2"},
        {"Text", Variant("3/5/1999"), "\"03/05/99\""},  // in the digits set just above
        {"Dia", Variant(int16_t{20}), "20"},
        {"Font", Variant(ObjectRef(MakeFont({.name = "Arial", .size = 10}))), "Font(\"Arial\", 10)"},
        {"ForeColor", Variant(int32_t{255}), "255"},
        {"Mes", Variant("6"), "6"},
        {"Separador", Variant("-"), "\"-\""},
        {"BorderStyle", Variant(int32_t{0}), "0"},
        {"AutoSize", Variant(true), "True"},
        {"Enabled", Variant(false), "False"},
        {"Locked", Variant(int16_t{-1}), "True"},
        {"BackColor", Variant(int32_t{0x00C0C0C0}), "12632256"},
        {"SelFocus", Variant(false), "False"},
        {"Formato", Variant(int32_t{1}), "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const server::Member* m = server::MemberNamed(c.name);
        ASSERT_NE(m, nullptr);
        Put(m->dispid, c.value);
        EXPECT_EQ(Printed(Get(m->dispid)), c.readBack);
    }
}

TEST_F(DispatchTest, IdentifierZeroIsText) {
    Put(0, Variant("31/12/1999"));
    EXPECT_EQ(Printed(Get(0)), "\"31/12/1999\"");
    EXPECT_EQ(t.Text(), "31/12/1999");
}

TEST_F(DispatchTest, NamesMatchWithoutRegardToCaseTheEnyeIncluded) {
    for (const char* name : {"año", "AÑO", "Año", "digitosaño", "DIGITOSAÑO", "text", "SQL", "acerca_de"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(server::IdOfName(name));
    }
    EXPECT_EQ(server::IdOfName("AÑO"), server::IdOfName("Año"));
    EXPECT_EQ(server::IdOfName("text"), 0);
}

TEST_F(DispatchTest, ByReferenceArgumentsAreLeftAsTheCallerHadThem) {
    for (const char* name : {"Dia", "Mes", "Alignment", "Appearance", "ForeColor", "Text"}) {
        SCOPED_TRACE(name);
        Variant argument = std::string_view(name) == "Text" ? Variant("1/2/1998") : Variant(int16_t{1});
        const Variant before = argument;
        server::Invoke(t, server::IdOfName(name), InvokeKind::PropertyPut, std::span<Variant>(&argument, 1));
        EXPECT_EQ(argument, before);
    }
}

TEST_F(DispatchTest, MethodsAreCalledWithTheirArguments) {
    t.SetText(Variant("3/3/2003"));
    std::vector<Variant> none;
    server::CallMethod(t, "Reset", none);
    EXPECT_EQ(t.Text(), "15/4/1998");

    // Optional arguments left out reach the surface as missing.
    std::vector<Variant> onlyMenu{Variant("menu")};
    EXPECT_NO_THROW(server::CallMethod(t, "PopupMenu", onlyMenu));
    std::vector<Variant> all{Variant("menu"), Variant(int16_t{2}), Variant(10.0), Variant(20.0), Variant("m")};
    EXPECT_NO_THROW(server::CallMethod(t, "PopupMenu", all));

    recorder.Clear();
    server::CallMethod(t, "Acerca_De", none);
    EXPECT_EQ(recorder.lines, (Lines{"Form AcercaDe shown", "Form AcercaDe closed"}));
    // A method is also reached by a property-get call, as some hosts make it.
    EXPECT_NO_THROW(server::Invoke(t, -552, InvokeKind::PropertyGet, {}));
}

TEST_F(DispatchTest, ErrorsAreTheDispatchInterfacesNeverACrash) {
    std::vector<Variant> none;
    std::vector<Variant> one{Variant(int16_t{1})};
    std::vector<Variant> two{Variant(int16_t{1}), Variant(int16_t{2})};
    std::vector<Variant> six(6, Variant(int16_t{0}));
    std::vector<Variant> missing{Variant::Missing()};
    const int32_t dia = server::IdOfName("Dia");
    const struct {
        const char* what;
        std::function<void()> call;
        int32_t error;
    } cases[] = {
        {"an unknown name", [&] { server::IdOfName("Fecha"); }, kObjectDoesNotSupport},
        {"an unknown identifier", [&] { server::Invoke(t, 12345, InvokeKind::PropertyGet, {}); },
         kObjectDoesNotSupport},
        {"a write to a read-only member", [&] { server::PutProperty(t, "SQL", Variant("x")); }, kObjectDoesNotSupport},
        {"a write to a method", [&] { server::Invoke(t, -552, InvokeKind::PropertyPut, one); }, kObjectDoesNotSupport},
        {"a read with an argument", [&] { server::Invoke(t, dia, InvokeKind::PropertyGet, one); }, kWrongArgumentCount},
        {"a write without a value", [&] { server::Invoke(t, dia, InvokeKind::PropertyPut, none); },
         kWrongArgumentCount},
        {"a write of two values", [&] { server::Invoke(t, dia, InvokeKind::PropertyPut, two); }, kWrongArgumentCount},
        {"a write of a missing value", [&] { server::Invoke(t, dia, InvokeKind::PropertyPut, missing); },
         kWrongArgumentCount},
        {"a method with too many arguments", [&] { server::CallMethod(t, "PopupMenu", six); }, kWrongArgumentCount},
        {"a method without its required argument", [&] { server::CallMethod(t, "PopupMenu", none); },
         kWrongArgumentCount},
        {"an argument to a method that takes none", [&] { server::CallMethod(t, "Reset", one); }, kWrongArgumentCount},
        {"a text that is no number", [&] { server::PutProperty(t, "Dia", Variant("abc")); }, kTypeMismatch},
        {"a number beyond 16 bits", [&] { server::PutProperty(t, "Dia", Variant(int32_t{40000})); }, kOverflow},
        {"a font that is no font", [&] { server::PutProperty(t, "Font", Variant("Arial")); }, kTypeMismatch},
        {"an object for a number", [&] { server::PutProperty(t, "Mes", Variant(ObjectRef(MakeFont()))); },
         kTypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorNumberOf(c.call), c.error);
    }
    EXPECT_EQ(t.Text(), "15/4/1998");
}

TEST_F(DispatchTest, TheControlsOwnErrorsLeaveThroughTheInterface) {
    BoxOf(Box::Text1).SetText("");
    EXPECT_EQ(ErrorNumberOf([&] { server::GetProperty(t, "SQL"); }), kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { server::GetProperty(t, "DText"); }), kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { server::PutProperty(t, "Mes", Variant(int16_t{3})); }), kTypeMismatch);
}

}  // namespace
}  // namespace tarvik::testing
