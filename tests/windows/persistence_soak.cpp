// tarvik-persistence-soak: the real server's persistence under random input. A fixed
// seed drives a loop of random streams into IPersistStreamInit::Load and random
// property bags (wrong types, failing reads, huge strings, fonts of any size) into
// IPersistPropertyBag::Load, windowless and in place. Whatever a load answers, it
// must return, never crash, and leave a control that still reads, takes a date and
// gives it back. Usage: tarvik-persistence-soak [SEED [ROUNDS]] (1 and 400 unless given).
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/in_place_site.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "container_support.hpp"

namespace tarvik::wintest {
namespace {

using com::ComPtr;
using com::Widened;

using com::ComObject;
using Site = com::InPlaceSite<>;

// Passed to RunInFrame in main; Run and Round use it as the parent window of the site and of the
// in-place control.
HWND frameWindow = nullptr;
constexpr RECT kPlace{10, 10, 141, 67};

// The nineteen keys, a few a newer version might write, and one nobody does.
const char* const kKeys[] = {
    "DigitosDiaMes", "DigitosAño",  "Separador",  "Formato",  "Text",       "Dia",     "Mes",
    "Año",           "BorderStyle", "Alignment",  "Font",     "ForeColor",  "Enabled", "Locked",
    "BackColor",     "SelFocus",    "AlignmentV", "AutoSize", "Appearance", "Zona",    ""};

// Every random choice in the soak comes from this one engine, so with the same build the seed and
// the order of draws fix the whole run. Adding, dropping or moving a single draw changes
// everything drawn after it, and an old seed then no longer brings back the round it once did.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    // Gives 0 to n - 1, so n must be at least 1; the distribution has no valid range for 0.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool OneIn(int n) { return Below(n) == 0; }
    std::string Bytes(std::size_t count) {
        std::string out(count, '\0');
        for (char& c : out) c = static_cast<char>(Below(256));
        return out;
    }
    // A length that is mostly small and now and then huge.
    std::size_t Length() { return OneIn(40) ? 1'000'000 + Below(1000) : static_cast<std::size_t>(Below(24)); }
    // About one draw in three is uniform between -1e5 and 1e5; the rest pick a boundary value from
    // the table. The result can be infinite or NaN, so test it before doing arithmetic that needs
    // a finite number.
    double Number() {
        static const double kSpecial[] = {0,
                                          -1,
                                          1,
                                          2,
                                          31,
                                          32,
                                          13,
                                          32767,
                                          32768,
                                          -32769,
                                          1e6,
                                          1e30,
                                          1e308,
                                          -1e308,
                                          4096,
                                          4097,
                                          0.0001,
                                          2147483648.0,
                                          std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN()};
        return OneIn(3) ? std::uniform_real_distribution<double>(-1e5, 1e5)(engine_)
                        : kSpecial[Below(static_cast<int>(std::size(kSpecial)))];
    }

private:
    std::mt19937 engine_;
};

// ---- Streams: a length, then a bag's text, mostly of the control's keys

std::string ValueText(Random& r) {
    switch (r.Below(9)) {
    // From -35000 to 34999, so some values fall just outside a 16-bit integer at either end.
    case 0: return std::to_string(r.Below(70000) - 35000);
    case 1: {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", r.Number());
        return text;
    }
    case 2: return "\"" + std::string(r.Length(), 'x') + "\"";
    // Unlike the run of x above, these bytes may hold quotes, line breaks or nulls, so the string
    // can end early and its rest be read as further text.
    case 3: return "\"" + r.Bytes(r.Length()) + "\"";
    case 4: return r.OneIn(2) ? "True" : "False";
    // The middle number runs from 0 to 13 and the last is 31, so many of these are no real date:
    // month 0, month 13, or a 31st of April.
    case 5: return "#" + std::to_string(r.Below(10000)) + "-" + std::to_string(r.Below(14)) + "-31#";
    case 6: {
        char font[96];
        std::snprintf(font, sizeof font, "Font(\"Arial\", %.17g%s)", r.Number(), r.OneIn(2) ? ", Bold" : "");
        return font;
    }
    case 7: return r.OneIn(2) ? "Empty" : "Null";
    default: return r.Bytes(r.Length());
    }
}

std::string StreamBytes(Random& r) {
    std::string text;
    const int lines = r.Below(24);
    for (int i = 0; i < lines; ++i) {
        text += r.OneIn(20) ? r.Bytes(r.Below(12)) : std::string(kKeys[r.Below(static_cast<int>(std::size(kKeys)))]);
        text += r.OneIn(15) ? " " : " = ";
        text += ValueText(r);
        text += r.OneIn(10) ? "\n" : "\r\n";
    }
    // The prefix starts out right, and five draws in eight leave it so; otherwise most streams
    // would fail at the length and never reach the text.
    uint32_t length = static_cast<uint32_t>(text.size());
    switch (r.Below(8)) {
    case 0: length += static_cast<uint32_t>(r.Below(100) + 1); break;  // past the end
    case 1: length = 0xFFFFFFF0u; break;
    // The + 1 lets the full length be drawn and keeps the argument of Below valid for an empty
    // text: 10 bytes of text give a length from 0 to 10.
    case 2: length = static_cast<uint32_t>(r.Below(static_cast<int>(text.size()) + 1)); break;  // cut
    default: break;
    }
    std::string bytes(reinterpret_cast<const char*>(&length), sizeof length);
    // Keeps 0 to 3 bytes of the prefix, and the text still follows. With 2 bytes kept, a reader
    // taking four bytes as the length gets those 2 and the first 2 of the text.
    if (r.OneIn(10)) bytes.resize(r.Below(4));  // not even the length
    return bytes + text;
}

ComPtr<IStream> StreamOf(const std::string& bytes) {
    ComPtr<IStream> stream;
    EXPECT_OK(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()));
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    // Writing leaves the position at the end, where a load would find nothing to read, so the
    // stream is wound back first.
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    return stream;
}

// ---- Property bags: each key answered by a plan drawn once, so a read is repeatable

struct Answer {
    HRESULT result = S_OK;  // a failing read answers this and no value
    VARIANT value;
};

// The caller owns the result and must clear it, since it may hold a string or an object reference.
VARIANT RandomVariant(Random& r) {
    VARIANT v;
    VariantInit(&v);
    switch (r.Below(12)) {
    case 0: break;  // VT_EMPTY
    case 1: V_VT(&v) = VT_NULL; break;
    case 2:
        V_VT(&v) = VT_I2;
        V_I2(&v) = static_cast<SHORT>(r.Below(65536) - 32768);
        break;
    case 3:
        V_VT(&v) = VT_I4;
        V_I4(&v) = static_cast<LONG>(r.Number());
        break;
    case 4:
        V_VT(&v) = VT_R8;
        V_R8(&v) = r.Number();
        break;
    case 5:
        V_VT(&v) = VT_BOOL;
        V_BOOL(&v) = r.OneIn(2) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case 6:
        V_VT(&v) = VT_DATE;
        V_DATE(&v) = r.Number();
        break;
    case 7: {
        const std::wstring text = Widened(r.OneIn(2) ? std::string(r.Length(), '9') : r.Bytes(r.Length()));
        V_VT(&v) = VT_BSTR;
        // The length is passed explicitly, so a null character inside the text does not cut the
        // string short.
        V_BSTR(&v) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        break;
    }
    case 8: {
        FONTDESC desc{sizeof desc, const_cast<LPOLESTR>(L"Arial"), {}, FW_NORMAL, ANSI_CHARSET, FALSE, FALSE, FALSE};
        const double points = std::fabs(r.Number());
        // A currency value counts ten-thousandths, so 12 points become 120000. The limit of 1e14
        // keeps the product at 1e18, inside 64 bits; larger sizes, infinity and NaN take the fixed
        // huge size instead.
        desc.cySize.int64 =
            std::isfinite(points) && points < 1e14 ? static_cast<LONGLONG>(points * 10000) : 0x7FFFFFFFFFFF;
        IDispatch* font = nullptr;
        // If the font cannot be made, the variant stays empty, which is still a valid answer.
        // Otherwise the reference received here passes to the variant, and clearing it releases
        // the font.
        if (SUCCEEDED(OleCreateFontIndirect(&desc, IID_IDispatch, reinterpret_cast<void**>(&font)))) {
            V_VT(&v) = VT_DISPATCH;
            V_DISPATCH(&v) = font;
        }
        break;
    }
    case 9:
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = r.OneIn(2) ? new com::NamedDispatch({}, nullptr) : nullptr;  // no members at all
        break;
    case 10:
        V_VT(&v) = VT_ERROR;
        V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
        break;
    default:
        V_VT(&v) = VT_UNKNOWN;
        V_UNKNOWN(&v) = nullptr;
        break;
    }
    return v;
}

// All draws happen in the constructor and Read makes none. How often, or in what order, the
// control reads its keys therefore cannot shift the random sequence of later rounds.
class RandomBag final : public ComObject<IPropertyBag> {
public:
    explicit RandomBag(Random& r) {
        for (const char* key : kKeys) {
            if (r.OneIn(4)) continue;  // absent: the read default
            Answer& a = answers_[Widened(key)];
            // A key whose read fails keeps this empty value, so the destructor can clear every
            // entry alike.
            VariantInit(&a.value);
            static const HRESULT kFailures[] = {E_FAIL, E_INVALIDARG, E_OUTOFMEMORY, DISP_E_TYPEMISMATCH};
            if (r.OneIn(8)) a.result = kFailures[r.Below(4)];
            else a.value = RandomVariant(r);
        }
    }
    ~RandomBag() override {
        for (auto& [key, a] : answers_) VariantClear(&a.value);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyBag) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    // The lookup is exact, including case, and an absent key answers E_INVALIDARG. The type the
    // caller asks for in value is not looked at: the planned variant is copied as it is, which is
    // how wrong types reach the loader. The caller owns the copy.
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR key, VARIANT* value, IErrorLog*) override {
        if (key == nullptr || value == nullptr) return E_POINTER;
        const auto found = answers_.find(key);
        if (found == answers_.end()) return E_INVALIDARG;
        if (FAILED(found->second.result)) return found->second.result;
        return VariantCopy(value, &found->second.value);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR, VARIANT*) override { return S_OK; }

private:
    std::map<std::wstring, Answer> answers_;
};

// ---- The control

HRESULT Invoke(IUnknown& control, const wchar_t* member, WORD flags, VARIANT* argument, VARIANT* result) {
    auto dispatch = ComPtr<IUnknown>::Share(&control).As<IDispatch>(IID_IDispatch);
    LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISP_E_UNKNOWNNAME;
    DISPID put = DISPID_PROPERTYPUT;
    // A property put must name its single argument DISPID_PROPERTYPUT; a get passes no arguments
    // at all. The argument pointer alone decides between the two, so it has to agree with flags.
    DISPPARAMS params{argument, argument ? &put : nullptr, argument ? 1u : 0u, argument ? 1u : 0u};
    com::OwnedExceptionInfo exception;
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception.Get(), nullptr);
}

// Still a working control: Text reads, a date written is the date read back.
void ExpectUsable(IUnknown& control, int round, const char* what) {
    com::OwnedVariant text;
    const HRESULT read = Invoke(control, L"Text", DISPATCH_PROPERTYGET, nullptr, text.Get());
    VARIANT date;
    VariantInit(&date);
    V_VT(&date) = VT_BSTR;
    V_BSTR(&date) = SysAllocString(L"15/3/2021");
    const HRESULT written = Invoke(control, L"Text", DISPATCH_PROPERTYPUT, &date, nullptr);
    VariantClear(&date);
    com::OwnedVariant back;
    const HRESULT got = Invoke(control, L"DText", DISPATCH_PROPERTYGET, nullptr, back.Get());
    // The date goes in as text through Text and comes out as a date through DText, so the control
    // has to parse it. Dates count days from 30 December 1899, where 1 January 2021 is 44197, and
    // 73 days more make 44270. The type is tested before the value is read.
    const bool usable = SUCCEEDED(read) && SUCCEEDED(written) && SUCCEEDED(got) && V_VT(back.Get()) == VT_DATE &&
                        V_DATE(back.Get()) == 44270.0;  // 15 March 2021
    if (!usable) std::fprintf(stderr, "round %d (%s): the control is not usable after the load\n", round, what);
    EXPECT_TRUE(usable);
}

// Each round makes a new control, so nothing a load leaves in one control reaches the next. The
// site is shared by all rounds.
void Round(Random& r, int round, IOleClientSite* site) {
    ComPtr<IUnknown> control = NewControl();
    if (!control) return;
    const bool inPlace = site != nullptr && r.OneIn(4);
    if (inPlace) {
        // The site is set before the verb, because in-place activation works through it.
        control.As<IOleObject>(IID_IOleObject)->SetClientSite(site);
        RECT place = kPlace;
        control.As<IOleObject>(IID_IOleObject)->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, frameWindow, &place);
    }
    const bool stream = r.OneIn(2);
    if (stream) {
        const ComPtr<IStream> bytes = StreamOf(StreamBytes(r));
        // The result is dropped on purpose, here and for the bag: refusing bad input is as good as
        // accepting it. Only the state of the control afterwards is judged.
        control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(bytes.Get());
    } else {
        const auto bag = ComPtr<IPropertyBag>::Adopt(new RandomBag(r));
        control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(bag.Get(), nullptr);
    }
    // Messages the load posted are handled before the check, so trouble they cause counts against
    // this round.
    Pump();
    ExpectUsable(*control.Get(), round, stream ? "a stream" : "a property bag");
    if (inPlace) {
        // Closed while it still has its site, which it needs to leave the in-place state; only
        // then is the site taken away.
        control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
        control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
    }
}

unsigned seed = 1;
int rounds = 400;

void Run() {
    std::fprintf(stderr, "persistence soak: seed %u, %d rounds\n", seed, rounds);
    // One generator runs through all rounds, so a late round cannot be run alone. To see round 300
    // again, give the printed seed and at least 300 rounds.
    Random r(seed);
    const auto site = ComPtr<IOleClientSite>::Adopt(new Site(frameWindow, kPlace));
    for (int round = 1; round <= rounds; ++round) {
        Round(r, round, site.Get());
        if (round % 50 == 0) std::fprintf(stderr, "  %d rounds\n", round);
    }
}

}  // namespace
}  // namespace tarvik::wintest

int main(int argc, char** argv) {
    // Both globals must be set before RunInFrame, since Run takes no arguments and reads them.
    // Text that is no number gives 0, and 0 rounds skip the loop.
    if (argc > 1) tarvik::wintest::seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    if (argc > 2) tarvik::wintest::rounds = std::atoi(argv[2]);
    return tarvik::wintest::RunInFrame(L"TarvikSoakContainer", L"Tarvik persistence soak", tarvik::wintest::frameWindow,
                                       tarvik::wintest::Run);
}
