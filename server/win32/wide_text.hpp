#pragma once
// Texts between the control (UTF-8) and COM (BSTR).
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include <tarvik/platform/win32/wide_text.hpp>

namespace tarvik::win32 {

std::string Narrowed(BSTR text);  // a null BSTR is the empty text

// An owned BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view utf8);
    explicit Bstr(std::wstring_view utf16);
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept;
    Bstr& operator=(Bstr&& other) noexcept;
    ~Bstr();

    BSTR Get() const noexcept { return text_; }
    BSTR* Out() noexcept;
    BSTR Detach() noexcept;

private:
    BSTR text_ = nullptr;
};

}  // namespace tarvik::win32
