#include "wide_text.hpp"

#include <windows.h>

#include <new>
#include <utility>

namespace tarvik::win32 {

std::string Narrowed(BSTR text) {
    return text == nullptr ? std::string() : Narrowed(std::wstring_view(text, SysStringLen(text)));
}

Bstr::Bstr(std::string_view utf8) : Bstr(std::wstring_view(Widened(utf8))) {}

Bstr::Bstr(std::wstring_view utf16) : text_(SysAllocStringLen(utf16.data(), static_cast<UINT>(utf16.size()))) {
    if (text_ == nullptr) throw std::bad_alloc();
}

Bstr::Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    std::swap(text_, other.text_);
    return *this;
}

Bstr::~Bstr() { SysFreeString(text_); }

BSTR* Bstr::Out() noexcept {
    SysFreeString(std::exchange(text_, nullptr));
    return &text_;
}

BSTR Bstr::Detach() noexcept { return std::exchange(text_, nullptr); }

}  // namespace tarvik::win32
