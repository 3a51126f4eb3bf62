#pragma once
// One Tarvik as a COM object: the dual interface _Tarvik forwarding to the
// control, IDispatch through the embedded type library, the events of __Tarvik
// and the property notices, class information and error information, and the
// embedding and persistence interfaces of a control. The control is initialised
// as newly placed when created, on the Win32 framework: windowless until a
// container gives it a site, with windows from then on.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <atomic>
#include <span>
#include <string_view>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/win32/window_site.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/tarvik_interface.hpp>
#include "control_holder.hpp"
#include "control_persistence.hpp"
#include "event_connection.hpp"
#include "ole_embedding.hpp"
#include "property_notice_connection.hpp"
#include "quick_activation.hpp"
#include "server_module.hpp"
#include "standard_font.hpp"

namespace tarvik::win32 {

class TarvikObject final : public ITarvik,
                           public IProvideClassInfo2,
                           public ISupportErrorInfo,
                           public IConnectionPointContainer,
                           private WindowHost {
public:
    // A new object with one reference, its control initialised.
    static com::ComPtr<ITarvik> Create();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override;

    // _Tarvik
    HRESULT STDMETHODCALLTYPE get_Alignment(long* value) override { return Read("Alignment", value); }
    HRESULT STDMETHODCALLTYPE put_Alignment(long* n_Alignment) override { return WriteRef("Alignment", n_Alignment); }
    HRESULT STDMETHODCALLTYPE get_AlignmentV(long* value) override { return Read("AlignmentV", value); }
    HRESULT STDMETHODCALLTYPE put_AlignmentV(long New_AlignmentV) override {
        return Write("AlignmentV", New_AlignmentV);
    }
    HRESULT STDMETHODCALLTYPE get_Año(short* value) override { return Read("Año", value); }
    HRESULT STDMETHODCALLTYPE put_Año(short New_Año) override { return Write("Año", New_Año); }
    HRESULT STDMETHODCALLTYPE get_Appearance(long* value) override { return Read("Appearance", value); }
    HRESULT STDMETHODCALLTYPE put_Appearance(long* n_Appearance) override {
        return WriteRef("Appearance", n_Appearance);
    }
    HRESULT STDMETHODCALLTYPE get_DigitosAño(long* value) override { return Read("DigitosAño", value); }
    HRESULT STDMETHODCALLTYPE put_DigitosAño(long New_DigitosAño) override {
        return Write("DigitosAño", New_DigitosAño);
    }
    HRESULT STDMETHODCALLTYPE get_DigitosDiaMes(long* value) override { return Read("DigitosDiaMes", value); }
    HRESULT STDMETHODCALLTYPE put_DigitosDiaMes(long New_DigitosDiaMes) override {
        return Write("DigitosDiaMes", New_DigitosDiaMes);
    }
    HRESULT STDMETHODCALLTYPE get_Text(VARIANT* value) override { return Read("Text", value); }
    HRESULT STDMETHODCALLTYPE put_Text(VARIANT* n_Text) override;
    HRESULT STDMETHODCALLTYPE get_Crystal(BSTR* value) override { return Read("Crystal", value); }
    HRESULT STDMETHODCALLTYPE get_Dia(short* value) override { return Read("Dia", value); }
    HRESULT STDMETHODCALLTYPE put_Dia(short* n_Dia) override { return WriteRef("Dia", n_Dia); }
    HRESULT STDMETHODCALLTYPE get_Font(IDispatch** value) override;
    HRESULT STDMETHODCALLTYPE putref_Font(IDispatch* New_Font) override;
    HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* value) override { return Read("ForeColor", value); }
    HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR* n_ForeColor) override {
        return WriteRef("ForeColor", n_ForeColor);
    }
    HRESULT STDMETHODCALLTYPE get_Mes(short* value) override { return Read("Mes", value); }
    HRESULT STDMETHODCALLTYPE put_Mes(short* n_Mes) override { return WriteRef("Mes", n_Mes); }
    HRESULT STDMETHODCALLTYPE get_Separador(BSTR* value) override { return Read("Separador", value); }
    HRESULT STDMETHODCALLTYPE put_Separador(BSTR New_Separador) override { return Write("Separador", New_Separador); }
    HRESULT STDMETHODCALLTYPE get_BorderStyle(long* value) override { return Read("BorderStyle", value); }
    HRESULT STDMETHODCALLTYPE put_BorderStyle(long New_BorderStyle) override {
        return Write("BorderStyle", New_BorderStyle);
    }
    HRESULT STDMETHODCALLTYPE get_AutoSize(VARIANT_BOOL* value) override { return ReadBoolean("AutoSize", value); }
    HRESULT STDMETHODCALLTYPE put_AutoSize(VARIANT_BOOL New_AutoSize) override {
        return WriteBoolean("AutoSize", New_AutoSize);
    }
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* value) override { return ReadBoolean("Enabled", value); }
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL New_Enabled) override {
        return WriteBoolean("Enabled", New_Enabled);
    }
    HRESULT STDMETHODCALLTYPE get_Locked(VARIANT_BOOL* value) override { return ReadBoolean("Locked", value); }
    HRESULT STDMETHODCALLTYPE put_Locked(VARIANT_BOOL New_Locked) override {
        return WriteBoolean("Locked", New_Locked);
    }
    HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* value) override { return Read("BackColor", value); }
    HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR New_BackColor) override {
        return Write("BackColor", New_BackColor);
    }
    HRESULT STDMETHODCALLTYPE PopupMenu(IDispatch** Menu, VARIANT* Flags, VARIANT* X, VARIANT* Y,
                                        VARIANT* DefaultMenu) override;
    HRESULT STDMETHODCALLTYPE Reset() override { return Call("Reset"); }
    HRESULT STDMETHODCALLTYPE get_SelFocus(VARIANT_BOOL* value) override { return ReadBoolean("SelFocus", value); }
    HRESULT STDMETHODCALLTYPE put_SelFocus(VARIANT_BOOL New_SelFocus) override {
        return WriteBoolean("SelFocus", New_SelFocus);
    }
    HRESULT STDMETHODCALLTYPE Acerca_De() override { return Call("Acerca_De"); }
    HRESULT STDMETHODCALLTYPE get_SelStart(short* value) override { return Read("SelStart", value); }
    HRESULT STDMETHODCALLTYPE get_SQL(VARIANT* value) override { return Read("SQL", value); }
    HRESULT STDMETHODCALLTYPE get_DText(DATE* value) override { return Read("DText", value); }
    HRESULT STDMETHODCALLTYPE get_Formato(long* value) override { return Read("Formato", value); }
    HRESULT STDMETHODCALLTYPE put_Formato(long New_Formato) override { return Write("Formato", New_Formato); }

    // IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

private:
    TarvikObject();
    ~TarvikObject() override = default;

    // WindowHost: what the Win32 framework asks of the container.
    bool AmbientUserMode() override;
    std::string AmbientDisplayName() override;
    FontRef AmbientFont() override;
    void PropertyChanged(std::string_view propertyName) override;
    void RaiseEvent(platform::EventId id, std::span<int16_t> args) override;
    ObjectRef Extender() override;
    void SizeRequested(SIZE pixels) override;
    void FocusEntered() override;
    void FocusLeft() override;
    void Unhandled(std::string_view handler, const Error& error) override;
    void Hold() noexcept override { AddRef(); }
    void Unhold() noexcept override { Release(); }
    void Fire(platform::EventId id, std::span<int16_t> args);
    void FontObjectChanged(const FontRef& font);

    HRESULT Read(std::string_view member, short* value);
    HRESULT Read(std::string_view member, long* value);
    HRESULT Read(std::string_view member, OLE_COLOR* value);
    HRESULT Read(std::string_view member, BSTR* value);
    HRESULT Read(std::string_view member, VARIANT* value);
    HRESULT Read(std::string_view member, DATE* value);
    HRESULT ReadBoolean(std::string_view member, VARIANT_BOOL* value);
    HRESULT Write(std::string_view member, short value);
    HRESULT Write(std::string_view member, long value);
    HRESULT Write(std::string_view member, OLE_COLOR value);
    HRESULT Write(std::string_view member, BSTR value);
    HRESULT WriteRef(std::string_view member, short* value);
    HRESULT WriteRef(std::string_view member, long* value);
    HRESULT WriteRef(std::string_view member, OLE_COLOR* value);
    HRESULT WriteRef(std::string_view member, VARIANT* value);
    HRESULT WriteBoolean(std::string_view member, VARIANT_BOOL value);
    HRESULT Call(std::string_view member);

    // The member's value as the control gives it; the caller converts it at the edge.
    Variant Get(std::string_view member);
    void Put(std::string_view member, Variant value, server::InvokeKind kind = server::InvokeKind::PropertyPut);
    // Runs a call behind the barrier, the object kept alive until it returns: the
    // control's events may have the caller release its last reference meanwhile.
    template <class Body>
    HRESULT GuardedKeepingAlive(Body&& body) noexcept;
    // Runs `store` with the read value into a non-null out-parameter, behind the barrier.
    template <class T, class Store>
    HRESULT ReadInto(std::string_view member, T* value, Store store);

    ServerReference server_;
    std::atomic<ULONG> references_{1};
    com::ComPtr<ITypeLib> library_;
    com::ComPtr<ITypeInfo> dispatchInfo_;  // _Tarvik's dispatch view, for hosts that browse
    EventConnection events_;
    PropertyNoticeConnection notices_;
    ControlHolder holder_;
    StandardFontLink font_;
    OleEmbedding embedding_;
    ControlPersistence persistence_;
    QuickActivation quickActivation_;
    bool starting_ = false;
};

}  // namespace tarvik::win32
