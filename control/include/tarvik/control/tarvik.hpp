#pragma once
// Tarvik: a date-entry control. One date shown as three edit boxes (day, month,
// year) with a separator; the date itself lives only in the boxes' texts.
//
// The class is split across files by concern: state and constituents
// (tarvik.cpp), date fields, composed text, typing validation, keyboard and
// focus, layout, visual attributes and persistence, each in its own file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/system_colours.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik {

// The enumerations of the public interface; values travel as 32-bit integers.
enum DigitosDiaMes : int32_t { Uno = 1, Dos = 2 };
enum DigitosAño : int32_t { tvFyy = 2, tvFyyyy = 4 };
enum Appearance : int32_t { tvFlat = 0, tv3d = 1 };
enum BorderStyle : int32_t { Ninguno = 0, Sencillo = 1 };
enum AlignmentVConstants : int32_t { tvTop = 0, tvMiddle = 1, tvBottom = 2 };
enum FormatoConstants : int32_t { tvEspañol = 0, tvAmericano = 1 };
// The framework's standard text alignment, used by `Alignment`.
enum AlignmentConstants : int32_t { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

using platform::kWindowBackground;
using platform::kWindowText;
inline constexpr platform::Colour kWhite = 0x00FFFFFF;

class Tarvik final : private platform::ControlHandlers {
public:
    // Builds the constituents on the site; the site then delivers InitProperties or ReadProperties.
    explicit Tarvik(platform::Site& site);
    Tarvik(const Tarvik&) = delete;
    Tarvik& operator=(const Tarvik&) = delete;

    // ---- Date fields
    int16_t Dia();
    void SetDia(int16_t n_Dia);
    int16_t Mes();
    void SetMes(int16_t n_Mes);
    int16_t Año();
    void SetAño(int16_t New_Año);
    int32_t DigitosDiaMes() const noexcept { return state_.DigitosDiaMes; }
    void SetDigitosDiaMes(int32_t New_DigitosDiaMes);
    int32_t DigitosAño() const noexcept { return state_.DigitosAño; }
    void SetDigitosAño(int32_t New_DigitosAño);
    int32_t Formato() const noexcept { return state_.Formato; }
    void SetFormato(int32_t New_Formato);
    std::string Separador();
    void SetSeparador(std::string_view New_Separador);

    // ---- Composed text and derived forms
    std::string Text();
    void SetText(const Variant& n_Text);
    Date DText();
    std::string SQL();
    std::string Crystal();
    int16_t SelStart();
    void Reset();

    // ---- Keyboard and focus
    int16_t SelFocus() const noexcept { return state_.SelFocus; }
    void SetSelFocus(int16_t New_SelFocus);

    // ---- Layout
    int32_t Alignment() const noexcept { return state_.Alignment; }
    void SetAlignment(int32_t n_Alignment);
    int32_t AlignmentV() const noexcept { return state_.AlignmentV; }
    void SetAlignmentV(int32_t New_AlignmentV);
    int16_t AutoSize() const noexcept { return state_.AutoSize; }
    void SetAutoSize(int16_t New_AutoSize);

    // ---- Visual attributes
    int32_t Appearance() const noexcept { return state_.Appearance; }
    void SetAppearance(int32_t n_Appearance);
    int32_t BorderStyle() const noexcept { return state_.BorderStyle; }
    void SetBorderStyle(int32_t New_BorderStyle);
    platform::Colour BackColor() const noexcept { return state_.BackColor; }
    void SetBackColor(platform::Colour New_BackColor);
    platform::Colour ForeColor() const noexcept { return state_.ForeColor; }
    void SetForeColor(platform::Colour n_ForeColor);
    FontRef Font();
    void SetFont(FontRef New_Font);
    int16_t Enabled() const noexcept { return state_.Enabled; }
    void SetEnabled(int16_t New_Enabled);
    int16_t Locked() const noexcept { return state_.Locked; }
    void SetLocked(int16_t New_Locked);
    void PopupMenu(const Variant& Menu, const Variant& Flags = Variant::Missing(),
                   const Variant& X = Variant::Missing(), const Variant& Y = Variant::Missing(),
                   const Variant& DefaultMenu = Variant::Missing());

    // ---- About
    void Acerca_De();

    // The remembered values, for hosts and tests that check the control's invariants.
    struct Remembered {
        int16_t LastValidDay, LastValidMonth, LastValidYear;
        std::optional<std::string> LastText;
        int16_t FocusEntered;
    };
    Remembered RememberedValues() const;

private:
    // The fields behind the properties; all zero until InitProperties or ReadProperties.
    struct State {
        int32_t Formato = 0;
        int32_t DigitosDiaMes = 0;
        int32_t DigitosAño = 0;
        std::string Separador;
        int32_t Alignment = 0;
        int32_t AlignmentV = 0;
        int16_t AutoSize = kFalse;
        int32_t Appearance = 0;
        int32_t BorderStyle = 0;
        platform::Colour BackColor = 0;
        platform::Colour ForeColor = 0;
        int16_t Enabled = kFalse;
        int16_t Locked = kFalse;
        int16_t SelFocus = kFalse;
    };

    // ---- Framework events (platform::ControlHandlers)
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t& Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_KeyUp(int16_t& KeyCode, int16_t& Shift) override;
    void Picture1_Resize() override;
    void Box_Change(platform::Box box) override;
    void Box_GotFocus(platform::Box box) override;
    void Box_LostFocus(platform::Box box) override;
    void Box_KeyDown(platform::Box box, int16_t& KeyCode, int16_t& Shift) override;

    // ---- Typing validation
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();

    // ---- Keyboard and focus
    void Text1_KeyDown(int16_t& KeyCode);
    void Text2_KeyDown(int16_t& KeyCode);
    void Text3_KeyDown(int16_t& KeyCode);
    void DayTestThenFocus(platform::TextBox& target);
    void SelectAllActive();

    // ---- Date helpers
    int16_t DaysInMonth();
    ObjectRef ExtenderObject();
    void NotifyDataChanged();
    std::string ZeroPattern() const;
    std::string YearPattern() const;

    // ---- Layout
    void LayoutAll();
    void PlaceFrame();
    void ChainFields();
    void FitHeight();
    void FitWidth();
    void AlignFields();
    int32_t FieldsWidth();
    int16_t BorderInset();
    int32_t VerticalOffset() const noexcept;
    static constexpr int32_t LeftMargin() noexcept { return 15; }
    static constexpr int32_t RightMargin() noexcept { return 40; }
    static constexpr int32_t SideMargins() noexcept { return LeftMargin() + RightMargin(); }

    // ---- Visual attributes
    void ApplyBorder();

    // The box shown at a display position; error 91 while none is placed there.
    platform::TextBox& BoxAt(platform::TextBox* position) const;
    // True when the slots were empty and now hold day-month-year order.
    [[nodiscard]] bool FillEmptySlots();

    // ---- Persistence
    void ReadEveryKey(platform::PropertyBag& PropBag);
    void RefuseAYearBeforeTheRange();

    platform::Site& site_;
    platform::Surface& UserControl_;
    platform::PictureBox& Picture1;
    platform::TextBox& Text1;
    platform::TextBox& Text2;
    platform::TextBox& Text3;
    platform::Label& Label1;
    platform::Label& Label2;

    State state_;
    platform::TextBox* FirstField = nullptr;
    platform::TextBox* SecondField = nullptr;
    platform::TextBox* ThirdField = nullptr;

    int16_t LastValidDay = 0;
    int16_t LastValidMonth = 0;
    int16_t LastValidYear = 0;
    std::optional<std::string> LastText;
    int16_t FocusEntered = kFalse;

    // The storage of the extender look-up's name, reused from one look-up to the next.
    std::string extenderName_;
};

}  // namespace tarvik
