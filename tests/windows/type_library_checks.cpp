// The registered type library, read back through ITypeLib and ITypeInfo, against the description.
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include <tarvik/server/win32/target_system.hpp>
#include "check.hpp"
#include "checks.hpp"

namespace tarvik::wintest {

namespace {

using namespace tarvik::server;
using com::Bstr;
using com::ComPtr;
using com::Narrowed;
using win32::TargetSysKind;
using win32::ToGuid;

struct Documentation {
    std::string name;
    std::string help;
};

Documentation DocumentationOf(ITypeInfo& info, MEMBERID id) {
    Bstr name, help;
    info.GetDocumentation(id, name.Out(), help.Out(), nullptr, nullptr);
    return {Narrowed(name.Get()), Narrowed(help.Get())};
}

std::string GuidOf(const GUID& guid) {
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return Narrowed(std::wstring_view(text));
}

// The attributes, released when done with.
class Attributes {
public:
    explicit Attributes(ITypeInfo& info) : info_(info) { info_.GetTypeAttr(&attributes_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    ~Attributes() {
        if (attributes_ != nullptr) info_.ReleaseTypeAttr(attributes_);
    }
    const TYPEATTR* operator->() const noexcept { return attributes_; }
    explicit operator bool() const noexcept { return attributes_ != nullptr; }

private:
    ITypeInfo& info_;
    TYPEATTR* attributes_ = nullptr;
};

void CheckFunction(ITypeInfo& info, UINT index, MEMBERID id, INVOKEKIND invoke, WORD flags, std::size_t params,
                   std::string_view name, std::string_view help) {
    FUNCDESC* desc = nullptr;
    EXPECT_OK(info.GetFuncDesc(index, &desc));
    if (desc == nullptr) return;
    EXPECT_EQ(desc->memid, id);
    EXPECT_EQ(static_cast<int>(desc->invkind), static_cast<int>(invoke));
    EXPECT_EQ(desc->wFuncFlags, flags);
    EXPECT_EQ(static_cast<std::size_t>(desc->cParams), params);
    info.ReleaseFuncDesc(desc);
    const Documentation doc = DocumentationOf(info, id);
    EXPECT_EQ(doc.name, std::string(name));
    EXPECT_EQ(doc.help, std::string(help));
}

void CheckInterface(ITypeInfo& dispatchView) {
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> vtable;
    EXPECT_OK(dispatchView.GetRefTypeOfImplType(static_cast<UINT>(-1), &reference));
    EXPECT_OK(dispatchView.GetRefTypeInfo(reference, vtable.Out()));
    if (!vtable) return;
    const Attributes attributes(*vtable.Get());
    EXPECT_EQ(static_cast<int>(attributes->typekind), static_cast<int>(TKIND_INTERFACE));
    const uint16_t flags = DispatchInterface().flags;
    EXPECT_EQ(attributes->wTypeFlags & flags, flags);
    EXPECT_EQ(static_cast<std::size_t>(attributes->cFuncs), Slots().size());
    // The vtable after IDispatch's seven functions, one pointer per slot.
    EXPECT_EQ(static_cast<std::size_t>(attributes->cbSizeVft), (7 + Slots().size()) * sizeof(void*));
    UINT index = 0;
    for (const Slot& slot : Slots()) {
        const std::size_t params = slot.Parameters().size() + (slot.invoke == InvokeKind::PropertyGet ? 1 : 0);
        CheckFunction(*vtable.Get(), index++, slot.member->dispid, static_cast<INVOKEKIND>(slot.invoke),
                      slot.member->flags, params, slot.member->name, slot.member->help);
    }
    // The base is IDispatch, from the standard OLE library.
    ComPtr<ITypeInfo> base;
    EXPECT_OK(vtable->GetRefTypeOfImplType(0, &reference));
    EXPECT_OK(vtable->GetRefTypeInfo(reference, base.Out()));
    if (base) EXPECT_EQ(DocumentationOf(*base.Get(), MEMBERID_NIL).name, std::string("IDispatch"));
}

// IDispatch's own functions may come first, restricted; the events follow in order.
void CheckEventInterface(ITypeInfo& info) {
    const Attributes attributes(info);
    UINT index = 0;
    for (; index < attributes->cFuncs; ++index) {
        FUNCDESC* desc = nullptr;
        if (FAILED(info.GetFuncDesc(index, &desc))) break;
        const bool inherited = (desc->wFuncFlags & FUNCFLAG_FRESTRICTED) != 0;
        info.ReleaseFuncDesc(desc);
        if (!inherited) break;
    }
    EXPECT_EQ(static_cast<std::size_t>(attributes->cFuncs - index), Events().size());
    for (const Event& event : Events())
        CheckFunction(info, index++, event.dispid, INVOKE_FUNC, 0, event.parameters.size(), event.name, event.help);
}

void CheckEnumeration(ITypeInfo& info, const Enumeration& enumeration) {
    const Attributes attributes(info);
    EXPECT_EQ(static_cast<std::size_t>(attributes->cVars), enumeration.constants.size());
    UINT index = 0;
    for (const Constant& constant : enumeration.constants) {
        VARDESC* desc = nullptr;
        EXPECT_OK(info.GetVarDesc(index++, &desc));
        if (desc == nullptr) continue;
        EXPECT_EQ(V_I4(desc->lpvarValue), constant.value);
        const Documentation doc = DocumentationOf(info, desc->memid);
        EXPECT_EQ(doc.name, std::string(constant.name));
        EXPECT_EQ(doc.help, std::string(constant.HelpString()));
        info.ReleaseVarDesc(desc);
    }
}

void CheckClass(ITypeInfo& info) {
    const Attributes attributes(info);
    EXPECT_EQ(static_cast<std::size_t>(attributes->cImplTypes), ClassImplementations().size());
    UINT index = 0;
    for (const Implementation& implementation : ClassImplementations()) {
        INT flags = 0;
        EXPECT_OK(info.GetImplTypeFlags(index, &flags));
        EXPECT_EQ(flags, static_cast<INT>(implementation.flags));
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> implemented;
        EXPECT_OK(info.GetRefTypeOfImplType(index++, &reference));
        EXPECT_OK(info.GetRefTypeInfo(reference, implemented.Out()));
        if (implemented)
            EXPECT_EQ(DocumentationOf(*implemented.Get(), MEMBERID_NIL).name,
                      std::string(implementation.interfaceName));
    }
}

TYPEKIND ExpectedKind(TypeKind kind) {
    switch (kind) {
    case TypeKind::Interface: return TKIND_DISPATCH;  // a dual interface shows its dispatch half first
    case TypeKind::CoClass: return TKIND_COCLASS;
    case TypeKind::DispInterface: return TKIND_DISPATCH;
    case TypeKind::Enumeration: return TKIND_ENUM;
    }
    return TKIND_MAX;
}

}  // namespace

void CheckTypeLibrary() {
    const Library& described = TypeLibrary();
    ComPtr<ITypeLib> library;
    EXPECT_OK(LoadRegTypeLib(ToGuid(described.guid), described.majorVersion, described.minorVersion, described.lcid,
                             library.Out()));
    if (!library) return;

    TLIBATTR* attributes = nullptr;
    EXPECT_OK(library->GetLibAttr(&attributes));
    if (attributes != nullptr) {
        EXPECT_EQ(GuidOf(attributes->guid), GuidOf(ToGuid(described.guid)));
        EXPECT_EQ(attributes->lcid, described.lcid);
        EXPECT_EQ(attributes->wMajorVerNum, described.majorVersion);
        EXPECT_EQ(attributes->wMinorVerNum, described.minorVersion);
        EXPECT_EQ(static_cast<int>(attributes->syskind), static_cast<int>(TargetSysKind()));
        EXPECT_EQ(attributes->wLibFlags & described.flags, described.flags);
        library->ReleaseTLibAttr(attributes);
    }
    Bstr name, help;
    EXPECT_OK(library->GetDocumentation(-1, name.Out(), help.Out(), nullptr, nullptr));
    EXPECT_EQ(Narrowed(name.Get()), std::string(described.name));
    EXPECT_EQ(Narrowed(help.Get()), std::string(described.help));

    // The nine descriptions in order, then our copy of the framework's alignment enumeration.
    std::vector<TypeDescription> expected(TypeDescriptions().begin(), TypeDescriptions().end());
    const Enumeration& alignment = AlignmentEnumeration();
    expected.push_back({alignment.name, TypeKind::Enumeration, alignment.guid, 0, ""});
    EXPECT_EQ(static_cast<std::size_t>(library->GetTypeInfoCount()), expected.size());

    for (UINT index = 0; index < expected.size(); ++index) {
        const TypeDescription& type = expected[index];
        ComPtr<ITypeInfo> info;
        EXPECT_OK(library->GetTypeInfo(index, info.Out()));
        if (!info) continue;
        EXPECT_EQ(DocumentationOf(*info.Get(), MEMBERID_NIL).name, std::string(type.name));
        const Attributes attributes(*info.Get());
        if (!attributes) continue;
        EXPECT_EQ(GuidOf(attributes->guid), GuidOf(ToGuid(type.guid)));
        EXPECT_EQ(static_cast<int>(attributes->typekind), static_cast<int>(ExpectedKind(type.kind)));
        // The dispatch half of a dual interface leaves the automation flag to its vtable half.
        const uint16_t flags = type.kind == TypeKind::Interface ? type.flags & ~TYPEFLAG_FOLEAUTOMATION : type.flags;
        EXPECT_EQ(attributes->wTypeFlags & flags, flags);

        switch (type.kind) {
        case TypeKind::Interface: CheckInterface(*info.Get()); break;
        case TypeKind::CoClass: CheckClass(*info.Get()); break;
        case TypeKind::DispInterface: CheckEventInterface(*info.Get()); break;
        case TypeKind::Enumeration: {
            const Enumeration* enumeration =
                index < 3 + Enumerations().size() ? &Enumerations()[index - 3] : &alignment;
            CheckEnumeration(*info.Get(), *enumeration);
            break;
        }
        }
    }
}

}  // namespace tarvik::wintest
