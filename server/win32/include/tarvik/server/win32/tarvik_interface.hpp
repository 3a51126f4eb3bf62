#pragma once
// _Tarvik as a vtable: one function per slot, in the type library's slot order
// (a read right before its write), after IDispatch's. Enumerations travel as long.
#include <windows.h>
#include <oaidl.h>
#include <olectl.h>

namespace tarvik::win32 {

class ITarvik : public IDispatch {
public:
    virtual HRESULT STDMETHODCALLTYPE get_Alignment(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Alignment(long* n_Alignment) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AlignmentV(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AlignmentV(long New_AlignmentV) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Año(short* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Año(short New_Año) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Appearance(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Appearance(long* n_Appearance) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DigitosAño(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DigitosAño(long New_DigitosAño) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DigitosDiaMes(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DigitosDiaMes(long New_DigitosDiaMes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Text(VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Text(VARIANT* n_Text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Crystal(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Dia(short* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Dia(short* n_Dia) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Font(IDispatch** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE putref_Font(IDispatch* New_Font) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR* n_ForeColor) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mes(short* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mes(short* n_Mes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Separador(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Separador(BSTR New_Separador) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BorderStyle(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BorderStyle(long New_BorderStyle) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AutoSize(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AutoSize(VARIANT_BOOL New_AutoSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL New_Enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Locked(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Locked(VARIANT_BOOL New_Locked) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR New_BackColor) = 0;
    virtual HRESULT STDMETHODCALLTYPE PopupMenu(IDispatch** Menu, VARIANT* Flags, VARIANT* X, VARIANT* Y,
                                                VARIANT* DefaultMenu) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelFocus(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SelFocus(VARIANT_BOOL New_SelFocus) = 0;
    virtual HRESULT STDMETHODCALLTYPE Acerca_De() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelStart(short* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SQL(VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DText(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Formato(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Formato(long New_Formato) = 0;

protected:
    ~ITarvik() = default;
};

// The number of functions above, which the type library's slot count must equal.
inline constexpr unsigned kTarvikSlots = 45;

}  // namespace tarvik::win32
