// Font as the system's standard font object: what property browsers and script hosts rely on.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;

DISPID FontId() { return server::MemberNamed("Font")->dispid; }

// The object's identity, as `Is` compares it.
ComPtr<IUnknown> Identity(IUnknown* object) {
    // COM promises one IUnknown pointer per object, while its other interface pointers may differ,
    // so only these pointers can be compared. A null object gives an empty identity.
    ComPtr<IUnknown> identity;
    if (object != nullptr) object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Out()));
    return identity;
}

// Anything but an object fails the check and comes back empty, so callers test the result before
// they use it.
ComPtr<IDispatch> ReadFont(Dispatcher& control) {
    Outcome read = control.Get(FontId());
    EXPECT_EQ(V_VT(&read.value), VT_DISPATCH);
    if (V_VT(&read.value) != VT_DISPATCH) return {};
    return ComPtr<IDispatch>::Share(V_DISPATCH(&read.value));
}

// The control's width in HIMETRIC, which follows its layout.
LONG Width(IDispatch& control) {
    ComPtr<IOleObject> object;
    control.QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.Out()));
    // Starts at zero, so a control without IOleObject gives a width of 0.
    SIZEL size{};
    if (object) EXPECT_OK(object->GetExtent(DVASPECT_CONTENT, &size));
    return size.cx;
}

ComPtr<IFont> NewFont(const wchar_t* name, LONGLONG points) {
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<LPOLESTR>(name);
    // CY counts ten-thousandths: 8 points are stored as 80000.
    desc.cySize.int64 = points * 10000;
    desc.sWeight = FW_NORMAL;
    desc.sCharset = DEFAULT_CHARSET;
    ComPtr<IFont> font;
    EXPECT_OK(OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(font.Out())));
    return font;
}

// The test of read comes first because two empty identities would compare equal, and a failed read
// would then pass for a null font.
bool Same(const ComPtr<IDispatch>& read, IUnknown* expected) {
    return read && Identity(read.Get()).Get() == Identity(expected).Get();
}

// Puts the font by reference, as Set does in script. The VARIANT owns the reference that
// QueryInterface adds, and VariantClear gives it back; the caller's own reference is untouched.
void Assign(Dispatcher& control, IFont& font) {
    VARIANT object;
    VariantInit(&object);
    V_VT(&object) = VT_DISPATCH;
    font.QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&V_DISPATCH(&object)));
    EXPECT_OK(control.Put(FontId(), object, DISPATCH_PROPERTYPUTREF).hr);
    VariantClear(&object);
}

// A control that was never given a font hands out a standard one, the same at every read.
void CheckStandardObject(Dispatcher& control) {
    const ComPtr<IDispatch> font = ReadFont(control);
    if (!font) return;
    for (const IID& iid : {IID_IFont, IID_IFontDisp, IID_IPersistStream, IID_IConnectionPointContainer}) {
        ComPtr<IUnknown> answer;
        EXPECT_OK(font->QueryInterface(iid, reinterpret_cast<void**>(answer.Out())));
    }
    Dispatcher members(*font.Get());
    // The expected name is read back from a font created with the same face, not taken from the
    // literal, so both sides carry whatever name the system reports for it.
    EXPECT_EQ(members.Get(members.Id(L"Name")).Text(), StandardFaceName(L"MS Sans Serif"));
    EXPECT_OK(members.Get(members.Id(L"Weight")).hr);
    EXPECT_OK(members.Get(members.Id(L"Charset")).hr);
    EXPECT_TRUE(Same(ReadFont(control), font.Get()));
}

// Set ctl.Font = f keeps f itself, and a change of f lays the control out again.
void CheckFollowsItsFont(IDispatch& target, Dispatcher& control) {
    EXPECT_OK(control.Put(server::MemberNamed("AutoSize")->dispid, Bool(true)).hr);
    const ComPtr<IFont> first = NewFont(L"MS Sans Serif", 8);
    const ComPtr<IFont> second = NewFont(L"Arial", 12);
    if (!first || !second) return;
    Assign(control, *first.Get());
    EXPECT_TRUE(Same(ReadFont(control), first.Get()));
    const LONG plain = Width(target);
    // Measured in the system's fonts, where a bold face's digits may be no wider than the
    // plain one's: a larger size is what surely widens the text.
    CY twelvePoints{};
    twelvePoints.int64 = 12 * 10000;
    EXPECT_OK(first->put_Size(twelvePoints));
    EXPECT_TRUE(Width(target) > plain);

    Assign(control, *second.Get());
    EXPECT_TRUE(Same(ReadFont(control), second.Get()));
    const LONG twelve = Width(target);
    CY larger{};
    larger.int64 = 24 * 10000;
    EXPECT_OK(second->put_Size(larger));
    const LONG twentyFour = Width(target);
    EXPECT_TRUE(twentyFour > twelve);
    // The font it had before is the control's no longer.
    CY huge{};
    huge.int64 = 36 * 10000;
    EXPECT_OK(first->put_Size(huge));
    EXPECT_EQ(Width(target), twentyFour);
}

}  // namespace

std::string StandardFaceName(const wchar_t* name) {
    const ComPtr<IFont> font = NewFont(name, 8);
    com::Bstr face;
    if (font) font->get_Name(face.Out());
    return com::Narrowed(face.Get());
}

void CheckStandardFont() {
    const ComPtr<IDispatch> target = NewControl<IDispatch>(IID_IDispatch);
    if (!target) return;
    Dispatcher control(*target.Get());
    CheckStandardObject(control);
    CheckFollowsItsFont(*target.Get(), control);
}

}  // namespace tarvik::wintest
