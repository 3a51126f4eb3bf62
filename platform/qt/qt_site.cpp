#include <tarvik/platform/qt/qt_site.hpp>

#include <QWidget>

namespace tarvik::qt {

struct QtSite::Impl {};

QtSite::QtSite(QtHost&, QWidget*) : impl_(std::make_unique<Impl>()) {}
QtSite::~QtSite() = default;
QWidget* QtSite::SurfaceWidget() const noexcept { return nullptr; }
void QtSite::SetBounds(const QRect&) {}
QSize QtSite::PixelSize() const noexcept { return {}; }
void QtSite::TakeFocus() {}
bool QtSite::RunningHandlers() const noexcept { return false; }
void QtSite::Create(const platform::ControlDesign&, platform::ControlHandlers&) { Raise(kInvalidProcedureCall); }
void QtSite::InitNew() { Raise(kInvalidProcedureCall); }
void QtSite::Load(platform::PropertyBag&) { Raise(kInvalidProcedureCall); }
void QtSite::Save(platform::PropertyBag&) { Raise(kInvalidProcedureCall); }
platform::Surface& QtSite::UserControl() { Raise(kInvalidProcedureCall); }
platform::PictureBox& QtSite::Picture1() { Raise(kInvalidProcedureCall); }
platform::TextBox& QtSite::Text1() { Raise(kInvalidProcedureCall); }
platform::TextBox& QtSite::Text2() { Raise(kInvalidProcedureCall); }
platform::TextBox& QtSite::Text3() { Raise(kInvalidProcedureCall); }
platform::Label& QtSite::Label1() { Raise(kInvalidProcedureCall); }
platform::Label& QtSite::Label2() { Raise(kInvalidProcedureCall); }
bool QtSite::AmbientUserMode() { return true; }
std::string QtSite::AmbientDisplayName() { return {}; }
FontRef QtSite::AmbientFont() { return MakeFont(); }
void QtSite::PropertyChanged(std::string_view) {}
void QtSite::RaiseEvent(EventId, std::span<int16_t>) {}
void QtSite::MsgBox(std::string_view) {}
void QtSite::ShowModal(platform::Form&) {}
Twips QtSite::ScreenWidth() { return 0; }
Twips QtSite::ScreenHeight() { return 0; }

void SetMessageBoxCaption(QString) {}

}  // namespace tarvik::qt
