#pragma once
// What the benchmark types into: one top-level window of tarvik.exe's container
// holding the control, placed in place from the server file through its class
// object (with its client, in-place and control site, extender with Name and data
// binding, ambient properties in run mode with the font, and a sink on its
// events), and beside it a bare EDIT window with the day box's font, size and styles,
// and below that a frame holding one such EDIT and drawing the rest of a date.
#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "container_objects.hpp"
#include "counted_site.hpp"
#include "form_window.hpp"
#include "one_box_frame.hpp"

namespace tarvik::winbench {

class BenchScene {
public:
    // Throws std::runtime_error when the server cannot be loaded or placed.
    explicit BenchScene(const std::wstring& serverFile);
    ~BenchScene();
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    HMODULE Server() const noexcept { return server_; }
    HWND Surface() const noexcept { return surface_; }
    HWND DayBox() const noexcept { return dayBox_; }
    HWND Edit() const noexcept { return edit_; }
    // The box of a frame that holds it alone and draws the rest of the date (one_box_frame.hpp).
    HWND OneBox() const noexcept { return oneBox_->Box(); }
    // The events the sink received and the message boxes that showed, since the start.
    int64_t Events() const noexcept { return events_; }
    int64_t MessageBoxes() const noexcept { return messageBoxes_; }
    // Writes the control's `Text` through its dispatch interface, as a host does.
    void SetText(const wchar_t* text);

private:
    void Place();
    void PlaceEdit();

    host::win32::FormWindow form_;
    host::win32::DialogWatch watch_;
    ComPtr<IOleInPlaceFrame> frame_;
    HMODULE server_ = nullptr;
    ComPtr<IUnknown> control_;
    ComPtr<CountedSite> site_;
    ComPtr<IConnectionPoint> eventPoint_;
    ComPtr<IConnectionPoint> noticePoint_;
    DWORD eventCookie_ = 0;
    DWORD noticeCookie_ = 0;
    HWND surface_ = nullptr;
    HWND dayBox_ = nullptr;
    HWND edit_ = nullptr;
    std::unique_ptr<OneBoxFrame> oneBox_;
    int64_t events_ = 0;
    int64_t messageBoxes_ = 0;
};

}  // namespace tarvik::winbench
