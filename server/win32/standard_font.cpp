#include "standard_font.hpp"

#include <tarvik/com/com_object.hpp>
#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/system_font.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include "container_bag.hpp"

namespace tarvik::win32 {

namespace {

FontDescription DescriptionOf(IFont& font) {
    FontDescription d;
    com::Bstr name;
    if (SUCCEEDED(font.get_Name(name.Out()))) d.name = com::Narrowed(name.Get());
    CY size{};
    if (SUCCEEDED(font.get_Size(&size)) && size.int64 > 0) d.size = static_cast<double>(size.int64) / 10000.0;
    BOOL flag = FALSE;
    if (SUCCEEDED(font.get_Bold(&flag))) d.bold = flag != FALSE;
    if (SUCCEEDED(font.get_Italic(&flag))) d.italic = flag != FALSE;
    if (SUCCEEDED(font.get_Underline(&flag))) d.underline = flag != FALSE;
    if (SUCCEEDED(font.get_Strikethrough(&flag))) d.strikethrough = flag != FALSE;
    return d;
}

com::ComPtr<IFont> StandardObjectOf(const Font& font) {
    const com::ComPtr<IDispatch> object = com::NewSystemFont(font.Description());
    if (!object) Raise(7);
    return object.As<IFont>(IID_IFont);
}

}  // namespace

// Told by the font object of each change; forgets its link when the link lets go,
// since the object may hold it for longer.
class StandardFontLink::Sink final : public com::ComObject<IPropertyNotifySink> {
public:
    explicit Sink(StandardFontLink& link) noexcept : link_(&link) {}
    void Forget() noexcept { link_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyNotifySink) return E_NOINTERFACE;
        return AnswerAs<IPropertyNotifySink>(out);
    }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override {
        if (link_ != nullptr) link_->ObjectChanged();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    StandardFontLink* link_;
};

StandardFontLink::StandardFontLink(Changed changed) : changed_(std::move(changed)) {}

StandardFontLink::~StandardFontLink() { Unlink(); }

StandardFontLink::Assigned StandardFontLink::FromHost(IDispatch* object) {
    if (object == nullptr) return {};
    if (com::ComPtr<IFont> standard = com::ComPtr<IDispatch>::Share(object).As<IFont>(IID_IFont))
        return {MakeFont(DescriptionOf(*standard.Get())), standard};
    const FontRef copy = FontFromDispatch(*object);
    return {copy, StandardObjectOf(*copy)};
}

void StandardFontLink::Link(const Assigned& assigned) {
    if (assigned.font == font_ && assigned.object.Get() == object_.Get()) return;
    Unlink();
    font_ = assigned.font;
    object_ = assigned.object;
    if (!object_) return;
    // A font object without notices still serves; it only cannot be followed.
    auto points = object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!points || FAILED(points->FindConnectionPoint(IID_IPropertyNotifySink, point_.Out())) || !point_) return;
    sink_ = com::ComPtr<Sink>::Adopt(new Sink(*this));
    if (FAILED(point_->Advise(sink_.Get(), &cookie_))) {
        sink_->Forget();
        sink_.Reset();
        point_.Reset();
    }
}

com::ComPtr<IDispatch> StandardFontLink::ObjectFor(const FontRef& font) {
    if (!font) return {};
    if (font != font_ || !object_) Link({font, StandardObjectOf(*font)});
    return object_.As<IDispatch>(IID_IFontDisp);
}

void StandardFontLink::Unlink() noexcept {
    if (sink_) {
        sink_->Forget();
        if (point_) point_->Unadvise(cookie_);
    }
    sink_.Reset();
    point_.Reset();
    cookie_ = 0;
    object_.Reset();
    font_.reset();
}

void StandardFontLink::ObjectChanged() {
    if (!font_ || !object_) return;
    const FontDescription now = DescriptionOf(*object_.Get());
    if (now == font_->Description()) return;
    font_->Description() = now;
    // The handler may replace the link: it works on its own reference.
    const FontRef font = font_;
    if (changed_) changed_(font);
}

}  // namespace tarvik::win32
