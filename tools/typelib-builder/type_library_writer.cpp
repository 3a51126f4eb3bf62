#include "type_library_writer.hpp"

#include <windows.h>
#include <oleauto.h>

#include <map>
#include <string_view>
#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/hresult_error.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include <tarvik/server/win32/target_system.hpp>
#include "element_types.hpp"

namespace tarvik::typelib {

namespace {

using namespace tarvik::server;
using com::Check;
using com::ComPtr;
using com::RaiseFailure;
using com::Widened;
using win32::ToGuid;

// Slots before the interface's own: IUnknown's three and IDispatch's four.
constexpr unsigned kInheritedSlots = 7;
// Where the type library format numbers the constants of an enumeration.
constexpr MEMBERID kFirstConstantId = 0x40000000;

TYPEKIND KindOf(TypeKind kind) {
    switch (kind) {
    case TypeKind::Interface: return TKIND_INTERFACE;
    case TypeKind::CoClass: return TKIND_COCLASS;
    case TypeKind::DispInterface: return TKIND_DISPATCH;
    case TypeKind::Enumeration: return TKIND_ENUM;
    }
    return TKIND_MAX;
}

// Names handed over as an array of wide pointers; the texts live as long as the holder.
class NameList {
public:
    void Add(std::string_view utf8) { texts_.push_back(Widened(utf8)); }
    std::vector<LPOLESTR> Pointers() {
        std::vector<LPOLESTR> pointers;
        for (std::wstring& text : texts_) pointers.push_back(text.data());
        return pointers;
    }

private:
    std::vector<std::wstring> texts_;
};

class Writer {
public:
    explicit Writer(const std::wstring& file) {
        const Library& library = TypeLibrary();
        Check(CreateTypeLib2(win32::TargetSysKind(), file.c_str(), library_.Out()), "CreateTypeLib2");
        std::wstring name = Widened(library.name);
        std::wstring help = Widened(library.help);
        const GUID guid = ToGuid(library.guid);
        Check(library_->SetName(name.data()), "ICreateTypeLib2::SetName");
        Check(library_->SetGuid(guid), "ICreateTypeLib2::SetGuid");
        Check(library_->SetLcid(library.lcid), "ICreateTypeLib2::SetLcid");
        Check(library_->SetVersion(library.majorVersion, library.minorVersion), "ICreateTypeLib2::SetVersion");
        Check(library_->SetDocString(help.data()), "ICreateTypeLib2::SetDocString");
        Check(library_->SetLibFlags(library.flags), "ICreateTypeLib2::SetLibFlags");
        LoadStandardOle();
    }

    void Write() {
        for (const TypeDescription& described : TypeDescriptions()) Create(described);
        // Our stand-in for the framework's alignment enumeration comes after the nine.
        const Enumeration& alignment = AlignmentEnumeration();
        Create({alignment.name, TypeKind::Enumeration, alignment.guid, 0, ""});

        for (const Enumeration& enumeration : Enumerations()) FillEnumeration(enumeration);
        FillEnumeration(alignment);
        FillInterface();
        FillEvents();
        FillClass();

        for (auto& [name, info] : infos_) Check(info->LayOut(), "ICreateTypeInfo::LayOut");
        Check(library_->SaveAllChanges(), "ICreateTypeLib2::SaveAllChanges");
    }

private:
    void LoadStandardOle() {
        const ExternalLibrary& ole = StandardOleLibrary();
        if (SUCCEEDED(LoadRegTypeLib(ToGuid(ole.guid), ole.majorVersion, ole.minorVersion, 0, standardOle_.Out())))
            return;
        Check(LoadTypeLib(Widened(ole.file).c_str(), standardOle_.Out()), "LoadTypeLib(stdole2.tlb)");
    }

    ComPtr<ITypeInfo> StandardOleType(std::string_view name) {
        for (const ExternalType& type : StandardOleLibrary().types) {
            if (type.name != name) continue;
            ComPtr<ITypeInfo> info;
            Check(standardOle_->GetTypeInfoOfGuid(ToGuid(type.guid), info.Out()), "ITypeLib::GetTypeInfoOfGuid");
            return info;
        }
        RaiseFailure(TYPE_E_ELEMENTNOTFOUND, "the standard OLE type " + std::string(name));
    }

    void Create(const TypeDescription& described) {
        std::wstring name = Widened(described.name);
        ComPtr<ICreateTypeInfo> info;
        Check(library_->CreateTypeInfo(name.data(), KindOf(described.kind), info.Out()),
              "ICreateTypeLib::CreateTypeInfo");
        Check(info->SetGuid(ToGuid(described.guid)), "ICreateTypeInfo::SetGuid");
        Check(info->SetTypeFlags(described.flags), "ICreateTypeInfo::SetTypeFlags");
        if (!described.help.empty()) {
            std::wstring help = Widened(described.help);
            Check(info->SetDocString(help.data()), "ICreateTypeInfo::SetDocString");
        }
        infos_.emplace(described.name, info);
    }

    ICreateTypeInfo& Info(std::string_view name) { return *infos_.at(name).Get(); }

    HREFTYPE Reference(ICreateTypeInfo& from, ITypeInfo& to) {
        HREFTYPE reference = 0;
        Check(from.AddRefTypeInfo(&to, &reference), "ICreateTypeInfo::AddRefTypeInfo");
        return reference;
    }

    HREFTYPE ReferenceOf(ICreateTypeInfo& from, std::string_view name) {
        const auto ours = infos_.find(name);
        if (ours != infos_.end()) {
            const auto info = ours->second.As<ITypeInfo>(IID_ITypeInfo);
            if (!info) RaiseFailure(E_NOINTERFACE, "ICreateTypeInfo as ITypeInfo");
            return Reference(from, *info.Get());
        }
        return Reference(from, *StandardOleType(name).Get());
    }

    ElementTypes TypesFor(ICreateTypeInfo& info) {
        return ElementTypes([this, &info](ValueType type) { return ReferenceOf(info, TypeName(type)); });
    }

    void Implement(ICreateTypeInfo& info, UINT index, std::string_view interfaceName, int flags) {
        Check(info.AddImplType(index, ReferenceOf(info, interfaceName)), "ICreateTypeInfo::AddImplType");
        if (flags != 0) Check(info.SetImplTypeFlags(index, flags), "ICreateTypeInfo::SetImplTypeFlags");
    }

    void FillEnumeration(const Enumeration& enumeration) {
        ICreateTypeInfo& info = Info(enumeration.name);
        UINT index = 0;
        for (const Constant& constant : enumeration.constants) {
            VARIANT value;
            VariantInit(&value);
            V_VT(&value) = VT_I4;
            V_I4(&value) = constant.value;
            VARDESC desc{};
            desc.memid = kFirstConstantId + static_cast<MEMBERID>(index);
            desc.lpvarValue = &value;
            desc.elemdescVar.tdesc.vt = VT_I4;
            desc.varkind = VAR_CONST;
            Check(info.AddVarDesc(index, &desc), "ICreateTypeInfo::AddVarDesc");
            std::wstring name = Widened(constant.name);
            std::wstring help = Widened(constant.HelpString());
            Check(info.SetVarName(index, name.data()), "ICreateTypeInfo::SetVarName");
            Check(info.SetVarDocString(index, help.data()), "ICreateTypeInfo::SetVarDocString");
            ++index;
        }
    }

    static ELEMDESC Argument(ElementTypes& types, const Parameter& parameter) {
        ELEMDESC element{};
        const TYPEDESC value = types.Of(parameter.type);
        element.tdesc = parameter.passing == Passing::ByReference ? types.PointerTo(value) : value;
        element.paramdesc.wParamFlags = PARAMFLAG_FIN | (parameter.optional ? PARAMFLAG_FOPT : 0);
        return element;
    }

    void AddFunction(ICreateTypeInfo& info, UINT index, FUNCDESC& desc, std::vector<ELEMDESC>& arguments,
                     NameList& names, std::string_view help) {
        desc.cParams = static_cast<SHORT>(arguments.size());
        desc.lprgelemdescParam = arguments.empty() ? nullptr : arguments.data();
        Check(info.AddFuncDesc(index, &desc), "ICreateTypeInfo::AddFuncDesc");
        std::vector<LPOLESTR> pointers = names.Pointers();
        Check(info.SetFuncAndParamNames(index, pointers.data(), static_cast<UINT>(pointers.size())),
              "ICreateTypeInfo::SetFuncAndParamNames");
        if (!help.empty()) {
            std::wstring text = Widened(help);
            Check(info.SetFuncDocString(index, text.data()), "ICreateTypeInfo::SetFuncDocString");
        }
    }

    void FillInterface() {
        ICreateTypeInfo& info = Info(DispatchInterface().name);
        Implement(info, 0, "IDispatch", 0);
        ElementTypes types = TypesFor(info);
        UINT index = 0;
        for (const Slot& slot : Slots()) {
            const Member& member = *slot.member;
            FUNCDESC desc{};
            desc.memid = member.dispid;
            desc.funckind = FUNC_PUREVIRTUAL;
            desc.invkind = static_cast<INVOKEKIND>(slot.invoke);
            desc.callconv = CC_STDCALL;
            desc.oVft = static_cast<SHORT>((kInheritedSlots + index) * sizeof(void*));
            desc.elemdescFunc.tdesc.vt = VT_HRESULT;
            desc.wFuncFlags = member.flags;

            NameList names;
            names.Add(member.name);
            std::vector<ELEMDESC> arguments;
            // The value of a write stays unnamed: the format keeps no name for it.
            const bool write = slot.invoke == InvokeKind::PropertyPut || slot.invoke == InvokeKind::PropertyPutRef;
            for (const Parameter& parameter : slot.Parameters()) {
                arguments.push_back(Argument(types, parameter));
                if (!write) names.Add(parameter.name);
            }
            if (slot.invoke == InvokeKind::PropertyGet) {
                ELEMDESC result{};
                result.tdesc = types.PointerTo(types.Of(slot.Result()));
                result.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
                arguments.push_back(result);
            }
            AddFunction(info, index, desc, arguments, names, member.help);
            ++index;
        }
    }

    void FillEvents() {
        ICreateTypeInfo& info = Info(EventInterface().name);
        Implement(info, 0, "IDispatch", 0);
        ElementTypes types = TypesFor(info);
        UINT index = 0;
        for (const Event& event : Events()) {
            FUNCDESC desc{};
            desc.memid = event.dispid;
            desc.funckind = FUNC_DISPATCH;
            desc.invkind = INVOKE_FUNC;
            desc.callconv = CC_STDCALL;
            desc.elemdescFunc.tdesc.vt = VT_VOID;
            NameList names;
            names.Add(event.name);
            std::vector<ELEMDESC> arguments;
            for (const Parameter& parameter : event.parameters) {
                arguments.push_back(Argument(types, parameter));
                names.Add(parameter.name);
            }
            AddFunction(info, index, desc, arguments, names, event.help);
            ++index;
        }
    }

    void FillClass() {
        ICreateTypeInfo& info = Info(ControlClass().name);
        UINT index = 0;
        for (const Implementation& implementation : ClassImplementations())
            Implement(info, index++, implementation.interfaceName, implementation.flags);
    }

    ComPtr<ICreateTypeLib2> library_;
    ComPtr<ITypeLib> standardOle_;
    std::map<std::string_view, ComPtr<ICreateTypeInfo>> infos_;
};

}  // namespace

void WriteTypeLibrary(const std::wstring& file) { Writer(file).Write(); }

}  // namespace tarvik::typelib
