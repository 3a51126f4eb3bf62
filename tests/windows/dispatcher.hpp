#pragma once
// Late-bound calls on an IDispatch as a script host makes them, with what came back.
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarvik::wintest {

// The result of one Invoke; its VARIANT and exception texts are freed with it.
struct Outcome {
    HRESULT hr = E_FAIL;
    VARIANT value{};
    EXCEPINFO exception{};
    Outcome() { VariantInit(&value); }
    Outcome(const Outcome&) = delete;
    Outcome& operator=(const Outcome&) = delete;
    Outcome(Outcome&& other) noexcept;
    ~Outcome();
    std::string Text() const;  // the value as a BSTR, or empty
};

class Dispatcher {
public:
    explicit Dispatcher(IDispatch& target) : target_(target) {}

    // DISPID_UNKNOWN when the name is not found.
    DISPID Id(std::wstring_view name);
    Outcome Get(DISPID id);
    // `value` is passed as given: by reference when it carries VT_BYREF.
    Outcome Put(DISPID id, VARIANT value, WORD flags = DISPATCH_PROPERTYPUT);
    // Arguments first to last.
    Outcome Method(DISPID id, std::vector<VARIANT> args = {});

private:
    Outcome Invoke(DISPID id, WORD flags, std::vector<VARIANT>& reversed, bool put);
    IDispatch& target_;
};

VARIANT Short(short value);
VARIANT Long(long value);
VARIANT Bool(bool value);
VARIANT Text(const wchar_t* value);   // the caller's BSTR: freed by the caller
VARIANT Text(std::string_view utf8);  // the same, from UTF-8
VARIANT ByRef(VARIANT& value);        // a reference to the caller's variable

// True when the control's Dia, Mes and Año are today by the clock, read before and after
// them so that a run across midnight agrees with one reading. Through the parts, since
// DText reads the shown text by the user's date order, which may not be the display's.
bool ShowsToday(Dispatcher& control);

}  // namespace tarvik::wintest
