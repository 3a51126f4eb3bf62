// Where the frame, the three boxes and the two separators stand and how wide
// each is: every box as wide as its text, chained left to right in display
// order with half a space between neighbours, the frame at least as large as
// the row, the row aligned in the frame, the surface one border inset around it.
//
// Resizing the frame or the surface re-enters the layout through the resize
// handlers, synchronously and without a guard: the exchange ends because each
// handler asks for the size the other one has just set, and the framework
// raises Resize only for a real change of size.
#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {

namespace {

int16_t TwiceI2(int16_t v) { return conv::NarrowI2(2 * static_cast<int32_t>(v)); }

int32_t AddI4(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum < INT32_MIN || sum > INT32_MAX) Raise(kOverflow);
    return static_cast<int32_t>(sum);
}

template <class Step>
void Skipping(Step step) {
    try {
        step();
    } catch (const Error&) {
        // The layout never fails: a step that meets an error is abandoned and the next one runs.
    }
}

}  // namespace

int16_t Tarvik::BorderInset() {
    const double scaleWidth = UserControl_.ScaleWidth();
    const double width = UserControl_.Width();
    return conv::CInt((width - scaleWidth) / 2);
}

int32_t Tarvik::VerticalOffset() const noexcept { return state_.Appearance == tv3d ? -30 : 0; }

int32_t Tarvik::FieldsWidth() {
    // Label1 counts twice: both labels always carry the same caption.
    double sum = 2.0 * Label1.Width();
    sum += Text1.Width();
    sum += Text2.Width();
    sum += Text3.Width();
    sum += 2.0 * UserControl_.TextWidth(" ");
    return conv::CLng(sum);
}

void Tarvik::PlaceFrame() {
    const double left = BorderInset();
    const int16_t top = BorderInset();
    const double width = UserControl_.Width() - static_cast<double>(TwiceI2(BorderInset()));
    const double height = UserControl_.Height() - static_cast<double>(TwiceI2(BorderInset()));
    Picture1.Move(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                  static_cast<float>(height));
}

void Tarvik::LayoutAll() {
    Skipping([this] { PlaceFrame(); });
    Skipping([this] { ChainFields(); });
    Skipping([this] { FitHeight(); });
    Skipping([this] { FitWidth(); });
    Skipping([this] { AlignFields(); });
}

void Tarvik::ChainFields() {
    platform::TextBox& first = BoxAt(FirstField);
    platform::TextBox& second = BoxAt(SecondField);
    platform::TextBox& third = BoxAt(ThirdField);

    first.Move(first.Left(), first.Top(), UserControl_.TextWidth(first.Text()));

    // Each left follows from the element before it as the framework reads it back.
    auto halfSpace = [this] { return static_cast<double>(UserControl_.TextWidth(" ")) / 2; };
    auto after = [](const platform::Constituent& c) {
        return static_cast<double>(c.Width()) + static_cast<double>(c.Left());
    };
    {
        const double g = halfSpace();
        Label1.Move(static_cast<float>(after(first) + g), first.Top(), UserControl_.TextWidth(Label1.Caption()));
    }
    {
        const double g = halfSpace();
        second.Move(static_cast<float>(after(Label1) + g), first.Top(), UserControl_.TextWidth(second.Text()));
    }
    {
        const double g = halfSpace();
        Label2.Move(static_cast<float>(after(second) + g), first.Top(), UserControl_.TextWidth(Label2.Caption()));
    }
    {
        const double g = halfSpace();
        third.Move(static_cast<float>(after(Label2) + g), first.Top(), UserControl_.TextWidth(third.Text()));
    }

    // Brings the start of each text back into view after its width changed;
    // the caret stays, a selection does not.
    for (platform::TextBox* box : {&Text1, &Text2, &Text3}) {
        const int16_t caret = conv::NarrowI2(box->SelStart());
        box->SetSelStart(0);
        box->SetSelStart(caret);
    }
}

void Tarvik::FitHeight() {
    const int32_t h = conv::CLng(Text1.Height());
    if (h > Picture1.Height() || state_.AutoSize != 0) Picture1.SetHeight(static_cast<float>(h));
}

void Tarvik::FitWidth() {
    const int32_t w = AddI4(SideMargins(), FieldsWidth());
    if (w > Picture1.Width() || state_.AutoSize != 0) Picture1.SetWidth(static_cast<float>(w));
}

void Tarvik::AlignFields() {
    const int16_t alignment = conv::NarrowI2(state_.Alignment);
    const int16_t alignmentV = conv::NarrowI2(state_.AlignmentV);
    platform::TextBox& first = BoxAt(FirstField);

    double x = 0;
    switch (alignment) {
    case vbLeftJustify: x = LeftMargin(); break;
    case vbRightJustify:
        x = conv::CLng(Picture1.Width() - static_cast<double>(AddI4(FieldsWidth(), RightMargin())));
        break;
    case vbCenter:
        x = conv::CLng(
            (Picture1.Width() - static_cast<double>(AddI4(AddI4(LeftMargin(), FieldsWidth()), RightMargin()))) / 2 +
            LeftMargin());
        break;
    default: break;
    }

    const double v = VerticalOffset();
    const double h = first.Height();
    int32_t y = 0;
    switch (alignmentV) {
    case tvTop: y = static_cast<int32_t>(v); break;
    case tvMiddle: y = conv::CLng((Picture1.Height() - (h - 2 * v)) / 2); break;
    case tvBottom: y = conv::CLng(Picture1.Height() - (h - v)); break;
    default: y = 0; break;
    }

    first.Move(static_cast<float>(x), static_cast<float>(y));
    ChainFields();
}

void Tarvik::UserControl_Resize() {
    PlaceFrame();
    LayoutAll();
}

void Tarvik::Picture1_Resize() {
    const double width = static_cast<double>(TwiceI2(BorderInset())) + Picture1.Width();
    const double height = static_cast<double>(TwiceI2(BorderInset())) + Picture1.Height();
    UserControl_.Size(static_cast<float>(width), static_cast<float>(height));
    LayoutAll();
}

void Tarvik::SetAlignment(int32_t n_Alignment) {
    if (n_Alignment < vbLeftJustify || n_Alignment > vbCenter) return;
    state_.Alignment = n_Alignment;
    AlignFields();
    site_.PropertyChanged("Alignment");
}

void Tarvik::SetAlignmentV(int32_t New_AlignmentV) {
    state_.AlignmentV = New_AlignmentV;
    AlignFields();
    site_.PropertyChanged("AlignmentV");
}

void Tarvik::SetAutoSize(int16_t New_AutoSize) {
    state_.AutoSize = New_AutoSize;
    LayoutAll();
    site_.PropertyChanged("AutoSize");
}

}  // namespace tarvik
