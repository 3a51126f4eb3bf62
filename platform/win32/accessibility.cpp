// What assistive technology gets of the control: the system's own accessible
// objects for the surface and the boxes, each with a name that says what it is
// (a box by its part of the date, the surface by the control's label or, lacking
// one, the container's name for it), and the boxes in the reading order of
// their order on screen.
#include "accessibility.hpp"

#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <new>

#include <tarvik/com/wide_text.hpp>
#include "window_site_impl.hpp"

namespace tarvik::win32 {
namespace {

// Accessible objects handed out and not yet released: their code is this
// module's, so it must stay loaded for them.
std::atomic<long> liveObjects{0};

bool IsSelf(const VARIANT& child) noexcept { return V_VT(&child) == VT_I4 && V_I4(&child) == CHILDID_SELF; }

// The system's accessible object of a window, with the name replaced. Everything
// else is the system's: role, value, state, location, children.
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(IAccessible* inner, std::wstring name) noexcept : inner_(inner), name_(std::move(name)) {
        ++liveObjects;
    }
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown. The interfaces the system's object has beside these (the window
    // it stands for, the enumeration of its children) are its own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long left = --references_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return inner_->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override {
        return inner_->Invoke(id, iid, lcid, flags, params, result, exception, argError);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr) return E_POINTER;
        if (!IsSelf(child)) return inner_->get_accName(child, name);
        *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return inner_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return inner_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return inner_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return inner_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return inner_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return inner_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return inner_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() {
        inner_->Release();
        --liveObjects;
    }

    IAccessible* inner_;
    std::wstring name_;
    std::atomic<long> references_{1};
};

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A label's caption as it reads: "&&" is an ampersand, a single one marks the access key.
std::wstring WithoutAccessKey(std::wstring_view caption) {
    std::wstring text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == L'&') continue;
        text += caption[i];
    }
    return text;
}

// A visible STATIC with text, the kind of window a form labels its fields with.
bool IsLabel(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"Static") != 0 || !IsWindowVisible(window)) return false;
    switch (GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return GetWindowTextLengthW(window) > 0;
    default: return false;
    }
}

// The label the container put before the control, as the system finds one for an
// EDIT: the window just before it among its siblings. A container that wraps the
// control in a window of its own (one child, the control) has the label before
// that window.
std::wstring ContainerLabel(HWND surface) {
    for (HWND window = surface; (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; window = GetParent(window)) {
        if (HWND before = GetWindow(window, GW_HWNDPREV))
            return IsLabel(before) ? WithoutAccessKey(WindowText(before)) : L"";
        if (GetWindow(window, GW_HWNDNEXT) != nullptr || GetParent(window) == nullptr) return L"";
    }
    return L"";
}

const wchar_t* PartName(Box box) noexcept {
    switch (box) {
    case Box::Text1: return L"D\u00eda";
    case Box::Text2: return L"Mes";
    case Box::Text3: return L"A\u00f1o";
    }
    return L"";
}

// The system's client object of `window` under `name`, as WM_GETOBJECT answers.
LRESULT NamedClientObject(HWND window, WPARAM w, std::wstring name) {
    IAccessible* inner = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&inner))) ||
        inner == nullptr)
        return 0;
    auto* named = new (std::nothrow) NamedAccessible(inner, std::move(name));
    if (named == nullptr) {
        inner->Release();
        return 0;
    }
    const LRESULT r = LresultFromObject(IID_IAccessible, w, static_cast<IAccessible*>(named));
    named->Release();
    return r;
}

bool AsksForClient(LPARAM l) noexcept { return static_cast<LONG>(static_cast<DWORD>(l)) == OBJID_CLIENT; }

}  // namespace

bool AccessibleObjectsInUse() noexcept { return liveObjects > 0; }

namespace detail {

// A window procedure lets no exception out: without memory for a name, the system's object answers.
std::optional<LRESULT> SurfaceAccessibleObject(WindowSite::Impl& site, WPARAM w, LPARAM l) {
    if (!AsksForClient(l)) return std::nullopt;
    try {
        std::wstring name = ContainerLabel(site.surface.Window());
        if (name.empty()) name = com::Widened(site.host.AmbientDisplayName());
        if (name.empty()) return std::nullopt;
        return NamedClientObject(site.surface.Window(), w, std::move(name));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<LRESULT> BoxAccessibleObject(const WindowTextBox& box, WPARAM w, LPARAM l) {
    if (!AsksForClient(l)) return std::nullopt;
    try {
        return NamedClientObject(box.Window(), w, PartName(box.Which()));
    } catch (...) {
        return std::nullopt;
    }
}

// A reader walks a window's children in their z-order; the boxes are made day,
// month, year, which is the order on screen only under some field orders. Only the
// framework orders them (its moves keep the z-order), so an order it has made sure of
// stands until the boxes' places ask for another: reading it back is a trip to the
// system for each window.
void ApplyReadingOrder(WindowSite::Impl& site) noexcept {
    std::array<const WindowTextBox*, 3> boxes{&site.text1, &site.text2, &site.text3};
    std::stable_sort(boxes.begin(), boxes.end(), [](const WindowTextBox* a, const WindowTextBox* b) {
        const RECT ra = a->PixelRect(), rb = b->PixelRect();
        return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
    });
    const std::array<HWND, 3> wanted{boxes[0]->Window(), boxes[1]->Window(), boxes[2]->Window()};
    if (wanted == site.readingOrder) return;
    site.readingOrder = wanted;
    HWND frame = site.picture1.Window();
    HWND shown = GetWindow(frame, GW_CHILD);
    bool inOrder = true;
    for (const WindowTextBox* box : boxes) {
        if (shown != box->Window()) inOrder = false;
        shown = shown != nullptr ? GetWindow(shown, GW_HWNDNEXT) : nullptr;
    }
    if (inOrder) return;
    HWND after = HWND_TOP;
    for (const WindowTextBox* box : boxes) {
        SetWindowPos(box->Window(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        after = box->Window();
    }
}

}  // namespace detail
}  // namespace tarvik::win32
