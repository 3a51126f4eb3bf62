#pragma once
// The control's font as the system's standard font object. Hosts and property
// browsers expect an IFont (with IFontDisp, IPersistStream and a connection
// point), and `ctl.Font Is f` after `Set ctl.Font = f`. The control keeps its own
// font, a description; this link pairs it with the standard object that was
// assigned, or that was made from it at the first read, hands that same object
// out on every read, and follows the object's change notices.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <functional>

#include <tarvik/platform/font.hpp>
#include "com_ptr.hpp"

namespace tarvik::win32 {

class StandardFontLink {
public:
    // Runs with the linked font, its description already updated, after the object changed.
    using Changed = std::function<void(const FontRef&)>;

    // What a host assigns: the control's font for it, and the standard object to link it with.
    struct Assigned {
        FontRef font;
        ComPtr<IFont> object;
    };

    explicit StandardFontLink(Changed changed);
    ~StandardFontLink();
    StandardFontLink(const StandardFontLink&) = delete;
    StandardFontLink& operator=(const StandardFontLink&) = delete;

    // A standard font object keeps its identity; any other font object (one that
    // answers by name only) is copied into a new standard one. Null stays null.
    static Assigned FromHost(IDispatch* object);
    // After the control took `assigned.font`.
    void Link(const Assigned& assigned);
    // The standard object of the control's current font: the linked one, or a new
    // one made from its description (and linked) when the control's font is another.
    ComPtr<IDispatch> ObjectFor(const FontRef& font);

private:
    class Sink;
    void Unlink() noexcept;
    void ObjectChanged();

    Changed changed_;
    FontRef font_;
    ComPtr<IFont> object_;
    ComPtr<IConnectionPoint> point_;
    ComPtr<Sink> sink_;
    DWORD cookie_ = 0;
};

}  // namespace tarvik::win32
