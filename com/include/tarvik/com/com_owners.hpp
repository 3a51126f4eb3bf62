#pragma once
// Owners of the COM values a call hands back: a VARIANT, a BSTR and an EXCEPINFO,
// each freed when its owner goes, however the code that holds it ends.
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace tarvik::com {

// An owned VARIANT, empty when made.
class OwnedVariant {
public:
    OwnedVariant() noexcept { VariantInit(&value_); }
    OwnedVariant(OwnedVariant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    OwnedVariant& operator=(OwnedVariant&&) = delete;
    ~OwnedVariant() { VariantClear(&value_); }

    VARIANT* Get() noexcept { return &value_; }
    const VARIANT* Get() const noexcept { return &value_; }
    // For an out-parameter: drops what is held and hands out the slot.
    VARIANT* Out() noexcept {
        VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// An owned BSTR, made from either text form.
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

// An owned EXCEPINFO, as IDispatch::Invoke fills it.
class OwnedExceptionInfo {
public:
    OwnedExceptionInfo() noexcept = default;
    OwnedExceptionInfo(const OwnedExceptionInfo&) = delete;
    OwnedExceptionInfo& operator=(const OwnedExceptionInfo&) = delete;
    ~OwnedExceptionInfo() {
        SysFreeString(info_.bstrSource);
        SysFreeString(info_.bstrDescription);
        SysFreeString(info_.bstrHelpFile);
    }

    EXCEPINFO* Get() noexcept { return &info_; }
    const EXCEPINFO* operator->() const noexcept { return &info_; }
    // Fills in the fields a server left for later.
    void Complete() {
        if (info_.pfnDeferredFillIn != nullptr) info_.pfnDeferredFillIn(&info_);
    }

private:
    EXCEPINFO info_{};
};

}  // namespace tarvik::com
