// The COM support every Windows piece shares, checked on its own: the conversion
// between Variant and VARIANT, the dispatch of named members, and the reporting
// of a caught error as an HRESULT with error information.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/error_report.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/com/variant_conversion.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include "check.hpp"
#include "checks.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;
using com::OwnedVariant;

// Objects cross as one font object each way, and each crossing is counted.
class CountingCrossing final : public com::ObjectCrossing {
public:
    mutable int fromDispatch = 0;
    mutable int toDispatch = 0;
    ObjectRef font = MakeFont();
    ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::Adopt(new com::NamedDispatch({}, nullptr));

    Variant FromDispatch(IDispatch&) const override {
        ++fromDispatch;
        return Variant(font);
    }
    ComPtr<IDispatch> ToDispatch(const ObjectRef&) const override {
        ++toDispatch;
        return dispatch;
    }
};

// The number of the error the conversion raises; 0 when it raises none.
int ErrorOf(const VARIANT& value, const com::ObjectCrossing& objects) {
    try {
        com::FromVariant(value, objects);
        return 0;
    } catch (const Error& error) {
        return error.Number();
    }
}

void CheckValuesIn() {
    const CountingCrossing objects;
    struct Case {
        const char* what;
        VARIANT value;
        Variant want;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, VARTYPE type, auto set, Variant want) {
        Case c{what, {}, std::move(want)};
        VariantInit(&c.value);
        V_VT(&c.value) = type;
        set(c.value);
        cases.push_back(std::move(c));
    };
    static SHORT referred = 7;
    static VARIANT inner;
    V_VT(&inner) = VT_I4;
    V_I4(&inner) = 70000;
    add(
        "empty", VT_EMPTY, [](VARIANT&) {}, Variant());
    add(
        "null", VT_NULL, [](VARIANT&) {}, Variant::Null());
    add(
        "left-out argument", VT_ERROR, [](VARIANT& v) { V_ERROR(&v) = DISP_E_PARAMNOTFOUND; }, Variant::Missing());
    add(
        "true", VT_BOOL, [](VARIANT& v) { V_BOOL(&v) = VARIANT_TRUE; }, Variant(true));
    add(
        "integer by reference", VT_I2 | VT_BYREF, [](VARIANT& v) { V_I2REF(&v) = &referred; }, Variant(int16_t{7}));
    add(
        "variant by reference", VT_VARIANT | VT_BYREF, [](VARIANT& v) { V_VARIANTREF(&v) = &inner; },
        Variant(int32_t{70000}));
    add(
        "byte", VT_UI1, [](VARIANT& v) { V_UI1(&v) = 200; }, Variant(200.0));
    add(
        "unsigned long", VT_UI4, [](VARIANT& v) { V_UI4(&v) = 3000000000u; }, Variant(3000000000.0));
    add(
        "currency", VT_CY, [](VARIANT& v) { V_CY(&v).int64 = 15000; }, Variant(1.5));
    add(
        "date with a time", VT_DATE, [](VARIANT& v) { V_DATE(&v) = 35000.75; }, Variant(Date{35000}));
    add(
        "date before the epoch", VT_DATE, [](VARIANT& v) { V_DATE(&v) = -1.25; }, Variant(Date{-1}));
    add(
        "null text", VT_BSTR, [](VARIANT& v) { V_BSTR(&v) = nullptr; }, Variant(std::string()));
    add(
        "Nothing", VT_DISPATCH, [](VARIANT& v) { V_DISPATCH(&v) = nullptr; }, Variant(ObjectRef()));
    add(
        "no unknown", VT_UNKNOWN, [](VARIANT& v) { V_UNKNOWN(&v) = nullptr; }, Variant(ObjectRef()));
    for (Case& c : cases) {
        Variant got;
        try {
            got = com::FromVariant(c.value, objects);
        } catch (const Error& error) {
            std::fprintf(stderr, "  %s: error %d\n", c.what, static_cast<int>(error.Number()));
        }
        const bool same = got == c.want;
        if (!same)
            std::fprintf(stderr, "  %s: got %s, want %s\n", c.what, TypeNameOf(got.type()), TypeNameOf(c.want.type()));
        EXPECT_TRUE(same);
    }
    EXPECT_EQ(objects.fromDispatch, 0);

    OwnedVariant text;
    V_VT(text.Get()) = VT_BSTR;
    V_BSTR(text.Get()) = com::Bstr(std::string_view("A\xC3\xB1o")).Detach();
    EXPECT_TRUE(com::FromVariant(*text.Get(), objects) == Variant("A\xC3\xB1o"));

    // An object crosses through the side's own crossing, by value or behind IUnknown.
    OwnedVariant object;
    V_VT(object.Get()) = VT_DISPATCH;
    V_DISPATCH(object.Get()) = ComPtr<IDispatch>(objects.dispatch).Detach();
    EXPECT_TRUE(com::FromVariant(*object.Get(), objects) == Variant(objects.font));
    V_VT(object.Get()) = VT_UNKNOWN;
    EXPECT_TRUE(com::FromVariant(*object.Get(), objects) == Variant(objects.font));
    EXPECT_EQ(objects.fromDispatch, 2);
}

// What the control has no value for fails with error 13, whatever the side.
void CheckValuesRefused() {
    const CountingCrossing objects;
    VARIANT error;
    VariantInit(&error);
    V_VT(&error) = VT_ERROR;
    V_ERROR(&error) = E_FAIL;
    EXPECT_EQ(ErrorOf(error, objects), kTypeMismatch);

    // An object that answers no IDispatch.
    const ComPtr<IStream> stream = [] {
        ComPtr<IStream> s;
        CreateStreamOnHGlobal(nullptr, TRUE, s.Out());
        return s;
    }();
    VARIANT unknown;
    VariantInit(&unknown);
    V_VT(&unknown) = VT_UNKNOWN;
    V_UNKNOWN(&unknown) = stream.Get();
    EXPECT_EQ(ErrorOf(unknown, objects), kTypeMismatch);

    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 2);
    VARIANT list;
    VariantInit(&list);
    V_VT(&list) = VT_ARRAY | VT_I4;
    V_ARRAY(&list) = array;
    EXPECT_EQ(ErrorOf(list, objects), kTypeMismatch);
    SafeArrayDestroy(array);
    EXPECT_EQ(objects.fromDispatch, 0);
}

// Every value the control has comes back as it went.
void CheckValuesRoundTrip() {
    const CountingCrossing objects;
    const std::vector<Variant> values = {Variant(),
                                         Variant::Missing(),
                                         Variant::Null(),
                                         Variant(false),
                                         Variant(int16_t{-32768}),
                                         Variant(int32_t{-2147483647 - 1}),
                                         Variant(2.5f),
                                         Variant(-1e300),
                                         Variant(Date{-657434}),
                                         Variant("A\xC3\xB1o 2003"),
                                         Variant(std::string()),
                                         Variant(ObjectRef()),
                                         Variant(objects.font)};
    for (const Variant& value : values) {
        OwnedVariant crossed;
        com::ToVariant(value, crossed.Get(), objects);
        EXPECT_TRUE(com::FromVariant(*crossed.Get(), objects) == value);
    }
    EXPECT_EQ(objects.toDispatch, 1);
}

void CheckNamedDispatch() {
    const IID events = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    std::vector<DISPID> called;
    UINT argumentsSeen = 99;
    const auto object = ComPtr<IDispatch>::Adopt(new com::NamedDispatch(
        {{L"Name", 2}, {L"DataBindings", 1}},
        [&](DISPID id, WORD, DISPPARAMS& params, VARIANT*) {
            called.push_back(id);
            argumentsSeen = params.cArgs;
            return S_OK;
        },
        events));

    std::wstring name = L"NAME", unknown = L"Nowhere", bindings = L"databindings";
    LPOLESTR names[] = {name.data(), unknown.data(), bindings.data()};
    DISPID ids[3] = {};
    EXPECT_EQ(Hex(object->GetIDsOfNames(IID_NULL, names, 3, LOCALE_USER_DEFAULT, ids)), Hex(DISP_E_UNKNOWNNAME));
    EXPECT_EQ(ids[0], 2L);
    EXPECT_EQ(ids[1], static_cast<long>(DISPID_UNKNOWN));
    EXPECT_EQ(ids[2], 1L);

    // A call without parameters reaches the handler with none.
    EXPECT_OK(
        object->Invoke(2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(called.size(), 1ul);
    EXPECT_EQ(argumentsSeen, 0u);

    ComPtr<IUnknown> answered;
    EXPECT_OK(object->QueryInterface(events, reinterpret_cast<void**>(answered.Out())));
    EXPECT_EQ(Hex(object->QueryInterface(IID_IStream, reinterpret_cast<void**>(answered.Out()))), Hex(E_NOINTERFACE));
    EXPECT_TRUE(!answered);

    // Without a handler, and without another interface, it is an object with no members.
    const auto nothing = ComPtr<IDispatch>::Adopt(new com::NamedDispatch({}, nullptr));
    EXPECT_EQ(
        Hex(nothing->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr)),
        Hex(DISP_E_MEMBERNOTFOUND));
    EXPECT_EQ(Hex(nothing->QueryInterface(IID_NULL, reinterpret_cast<void**>(answered.Out()))), Hex(E_NOINTERFACE));
}

void CheckErrorReport() {
    const com::ErrorSource source{"Tarvik.Check", {0x87654321, 0x4321, 0x4321, {8, 7, 6, 5, 4, 3, 2, 1}}};

    // A control error: its code, and the thread's error information naming the source.
    EXPECT_EQ(Hex(com::Report(Error(380, "Invalid property value"), source)),
              Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 380)));
    ComPtr<IErrorInfo> info;
    EXPECT_EQ(Hex(GetErrorInfo(0, info.Out())), Hex(S_OK));
    if (info) {
        com::Bstr description, from;
        GUID guid{};
        info->GetDescription(description.Out());
        info->GetSource(from.Out());
        info->GetGUID(&guid);
        EXPECT_EQ(com::Narrowed(description.Get()), std::string("Invalid property value"));
        EXPECT_EQ(com::Narrowed(from.Get()), std::string("Tarvik.Check"));
        EXPECT_TRUE(guid == source.interfaceId);
    }
    EXPECT_EQ(com::ControlErrorNumber(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 380)), 380);
    EXPECT_EQ(com::ControlErrorNumber(E_FAIL), 0);

    // A failed system call keeps its HRESULT, by either way out.
    EXPECT_EQ(Hex(com::Report(Error(static_cast<int32_t>(E_ACCESSDENIED), "RegCreateKeyExW failed"), source)),
              Hex(E_ACCESSDENIED));
    EXCEPINFO exception{};
    EXPECT_EQ(Hex(com::ReportException(Error(static_cast<int32_t>(E_ACCESSDENIED)), source, &exception)),
              Hex(E_ACCESSDENIED));

    EXPECT_EQ(Hex(com::ReportException(Error(13, "Type mismatch"), source, &exception)), Hex(DISP_E_EXCEPTION));
    EXPECT_EQ(Hex(exception.scode), Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 13)));
    EXPECT_EQ(com::Narrowed(exception.bstrDescription), std::string("Type mismatch"));
    EXPECT_EQ(com::Narrowed(exception.bstrSource), std::string("Tarvik.Check"));
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    EXPECT_EQ(Hex(com::ReportException(Error(13), source, nullptr)), Hex(DISP_E_EXCEPTION));

    // No exception crosses the guard.
    EXPECT_EQ(Hex(com::Guarded(source, []() -> HRESULT { throw Error(6, "Overflow"); })),
              Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 6)));
    EXPECT_EQ(Hex(com::Guarded(source, []() -> HRESULT { throw std::bad_alloc(); })), Hex(E_OUTOFMEMORY));
    EXPECT_EQ(Hex(com::Guarded(source, []() -> HRESULT { throw std::logic_error("?"); })), Hex(E_UNEXPECTED));
    EXPECT_EQ(Hex(com::GuardedDispatch(source, nullptr, []() -> HRESULT { throw Error(6); })), Hex(DISP_E_EXCEPTION));
    EXPECT_EQ(Hex(com::Guarded(source, [] { return S_FALSE; })), Hex(S_FALSE));
}

}  // namespace

void CheckComSupport() {
    CheckValuesIn();
    CheckValuesRefused();
    CheckValuesRoundTrip();
    CheckNamedDispatch();
    CheckErrorReport();
}

}  // namespace tarvik::wintest
