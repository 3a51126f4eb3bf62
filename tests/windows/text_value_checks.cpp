// Text written with values that are no date, as data binding and script hosts pass them.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

#include <tarvik/com/wide_text.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

VARIANT OfType(VARTYPE type) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    return v;
}

VARIANT ErrorValue(SCODE code) {
    VARIANT v = OfType(VT_ERROR);
    V_ERROR(&v) = code;
    return v;
}

}  // namespace

void CheckTextValues(IDispatch& target) {
    Dispatcher control(target);
    VARIANT shown = Text(L"25/12/1998");
    EXPECT_OK(control.Put(DISPID_VALUE, shown).hr);
    VariantClear(&shown);
    const std::string before = control.Get(DISPID_VALUE).Text();

    VARIANT null = OfType(VT_NULL);
    SAFEARRAY* items = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    VARIANT array = OfType(VT_ARRAY | VT_VARIANT);
    V_ARRAY(&array) = items;
    const struct {
        const char* what;
        VARIANT value;
    } cases[] = {
        {"Null (an empty field through a binding)", null},
        {"Null by reference", ByRef(null)},
        {"Missing", ErrorValue(DISP_E_PARAMNOTFOUND)},
        {"an error value", ErrorValue(E_FAIL)},
        {"an array", array},
        {"Empty", OfType(VT_EMPTY)},
    };
    for (const auto& c : cases) {
        const Outcome written = control.Put(DISPID_VALUE, c.value);
        if (FAILED(written.hr)) std::fprintf(stderr, "Text = %s:\n", c.what);
        EXPECT_OK(written.hr);
        EXPECT_EQ(control.Get(DISPID_VALUE).Text(), before);
    }
    SafeArrayDestroy(items);
}

}  // namespace tarvik::wintest
