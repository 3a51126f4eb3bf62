#pragma once
// The framework's window classes, its module, and the window procedures they name.
#include <windows.h>

namespace tarvik::win32::detail {

HINSTANCE FrameworkModule() noexcept;
const wchar_t* SurfaceClass();
const wchar_t* FrameClass();
const wchar_t* ParkingClass();
const wchar_t* FormClass();
const wchar_t* BoxClass();

// Whether `window` is a control's frame, the parent of its boxes.
bool IsFrameWindow(HWND window) noexcept;

// A window that holds no focus of the user's: the parking window.
HWND CreateParking();

// Window procedures (window_procs.cpp).
LRESULT CALLBACK SurfaceProc(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l);  // modal_form.cpp

}  // namespace tarvik::win32::detail
