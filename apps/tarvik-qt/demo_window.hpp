#pragma once
// The demo's window: the same form as the terminal demo (two date controls and a plain
// field), the properties panel of the control the focus last entered, the event log,
// and buttons for Reset, Acerca_De, saving and loading the form's bags.
#include <span>
#include <vector>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <tarvik/script/demo_form_file.hpp>
#include <tarvik/server/qt/date_entry.hpp>
#include "demo_properties.hpp"

namespace tarvik::qtdemo {

// The form's controls, in Tab order: the names their bags carry in a form file.
inline constexpr const char* kControlNames[] = {"Fecha", "Date"};

class DemoWindow : public QWidget {
    Q_OBJECT

public:
    // Each control loaded from its bag in `bags`, or else new with the demo's settings.
    explicit DemoWindow(const demo::FormBags& bags);

    std::span<qt::DateEntry* const> Controls() const noexcept { return controls_; }
    QLineEdit& Neutral() const noexcept { return *neutral_; }
    void Log(const QString& line);
    // As the terminal demo starts: the focus in the first control, by a tab onto it from
    // the plain field. Once the window is active.
    void FocusFirst();

private:
    qt::DateEntry* Place(const char* name, int formato, int digitosDiaMes, const char* separador,
                         const demo::FormBags& bags);
    void Watch(qt::DateEntry& entry);
    void FocusMoved(QWidget* now);
    void SaveForm();
    void LoadForm();

    std::vector<qt::DateEntry*> controls_;
    QLineEdit* neutral_;
    DemoProperties* properties_;
    QPlainTextEdit* log_;
    qt::DateEntry* lastFocused_ = nullptr;
};

}  // namespace tarvik::qtdemo
