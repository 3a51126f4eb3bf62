#pragma once
// The error log a container hands a control's load: each entry the control adds
// (the key its read stopped at, and the error) goes to `added`.
#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <string>
#include <utility>

#include <tarvik/com/com_object.hpp>

namespace tarvik::com {

class LoadErrorLog final : public ComObject<IErrorLog> {
public:
    using Added = std::function<void(const std::wstring& key, const EXCEPINFO& error)>;
    explicit LoadErrorLog(Added added) : added_(std::move(added)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR key, EXCEPINFO* error) override;

private:
    Added added_;
};

}  // namespace tarvik::com
