// The events of __Tarvik, received by sinks connected as a host connects them.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;

IID EventInterfaceId() { return win32::ToGuid(server::EventInterface().guid); }

// Records every event with its arguments, through a sink of its own.
class Recorder {
public:
    struct Received {
        DISPID id;
        std::vector<short> args;
    };

    Recorder()
        : sink_(ComPtr<IDispatch>::Adopt(new com::NamedDispatch(
              {},
              [this](DISPID id, WORD, DISPPARAMS& params, VARIANT*) {
                  Received event{id, {}};
                  for (UINT i = params.cArgs; i > 0; --i) {
                      const VARIANT& arg = params.rgvarg[i - 1];
                      event.args.push_back(V_VT(&arg) == (VT_I2 | VT_BYREF) ? *V_I2REF(&arg) : short{-999});
                  }
                  received_.push_back(event);
                  return S_OK;
              },
              EventInterfaceId()))) {}

    IDispatch* Sink() const noexcept { return sink_.Get(); }
    std::size_t Count(DISPID id) const {
        std::size_t n = 0;
        for (const Received& event : received_) n += event.id == id;
        return n;
    }

private:
    std::vector<Received> received_;
    ComPtr<IDispatch> sink_;
};

void WriteText(IDispatch& control, const wchar_t* text) {
    Dispatcher dispatcher(control);
    VARIANT value = Text(text);
    EXPECT_OK(dispatcher.Put(DISPID_VALUE, value).hr);
    VariantClear(&value);
}

}  // namespace

void CheckEvents(IDispatch& control) {
    const auto classInfo = ComPtr<IDispatch>::Share(&control).As<IProvideClassInfo2>(IID_IProvideClassInfo2);
    EXPECT_TRUE(classInfo);
    if (classInfo) {
        GUID source{};
        EXPECT_OK(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source));
        EXPECT_TRUE(source == EventInterfaceId());
        ComPtr<ITypeInfo> info;
        EXPECT_OK(classInfo->GetClassInfo(info.Out()));
    }
    const auto errors = ComPtr<IDispatch>::Share(&control).As<ISupportErrorInfo>(IID_ISupportErrorInfo);
    EXPECT_TRUE(errors && errors->InterfaceSupportsErrorInfo(win32::ToGuid(server::DispatchInterface().guid)) == S_OK);

    const auto container =
        ComPtr<IDispatch>::Share(&control).As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    EXPECT_TRUE(container);
    if (!container) return;
    ComPtr<IEnumConnectionPoints> points;
    EXPECT_OK(container->EnumConnectionPoints(points.Out()));
    ComPtr<IConnectionPoint> listed;
    ULONG fetched = 0;
    if (points) EXPECT_OK(points->Next(1, listed.Out(), &fetched));
    EXPECT_EQ(fetched, 1ul);

    ComPtr<IConnectionPoint> point;
    EXPECT_OK(container->FindConnectionPoint(EventInterfaceId(), point.Out()));
    if (!point) return;
    Recorder first;
    Recorder second;
    DWORD firstCookie = 0;
    DWORD secondCookie = 0;
    EXPECT_OK(point->Advise(first.Sink(), &firstCookie));
    EXPECT_OK(point->Advise(second.Sink(), &secondCookie));
    EXPECT_TRUE(firstCookie != secondCookie);

    WriteText(control, L"1/2/2003");
    EXPECT_TRUE(first.Count(1) > 0);
    EXPECT_EQ(first.Count(1), second.Count(1));

    EXPECT_OK(point->Unadvise(firstCookie));
    const std::size_t before = first.Count(1);
    WriteText(control, L"2/2/2003");
    EXPECT_EQ(first.Count(1), before);
    EXPECT_TRUE(second.Count(1) > before);
    EXPECT_OK(point->Unadvise(secondCookie));
    EXPECT_EQ(Hex(point->Unadvise(secondCookie)), Hex(CONNECT_E_NOCONNECTION));
}

}  // namespace tarvik::wintest
