#pragma once
// The control as a Qt widget a form places: a Tarvik on a QtSite, its published
// properties as Q_PROPERTYs, its methods invokable, its events as signals.
//
// Every member goes through the late-bound dispatch of the published interface, so
// the widget converts values and reports errors exactly as a host of the server sees
// them. An error never leaves a property, a method or a slot: it is emitted as Failed
// and the read gives an empty value.
//
// moc takes no function name beyond ASCII, and of the two property names with ñ only
// `Año`: its lexer stops at the ñ of "DigitosAño". So `Año` is a Q_PROPERTY read and
// written by ASCII-named functions, `DigitosAño` is reached by name (Get, Put), and both
// have a Q_PROPERTY of their ASCII spelling beside them (`Anio`, `DigitosAnio`). The
// setters follow the "set" + name convention that uic calls, except `Enabled` and `Font`,
// whose conventional names are QWidget's own.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include <QDate>
#include <QFont>
#include <QString>
#include <QWidget>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik {
class Tarvik;
}

namespace tarvik::qt {

class DateEntry : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment NOTIFY PropertyChanged)
    Q_PROPERTY(int AlignmentV READ AlignmentV WRITE setAlignmentV NOTIFY PropertyChanged)
    Q_PROPERTY(int Año READ Anio WRITE setAnio NOTIFY PropertyChanged)
    Q_PROPERTY(int Anio READ Anio WRITE setAnio NOTIFY PropertyChanged DESIGNABLE false)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance NOTIFY PropertyChanged)
    Q_PROPERTY(int DigitosAnio READ DigitosAnio WRITE setDigitosAnio NOTIFY PropertyChanged)
    Q_PROPERTY(int DigitosDiaMes READ DigitosDiaMes WRITE setDigitosDiaMes NOTIFY PropertyChanged)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY PropertyChanged USER true)
    Q_PROPERTY(QString Crystal READ Crystal STORED false)
    Q_PROPERTY(int Dia READ Dia WRITE setDia NOTIFY PropertyChanged)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont NOTIFY PropertyChanged)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor NOTIFY PropertyChanged)
    Q_PROPERTY(int Mes READ Mes WRITE setMes NOTIFY PropertyChanged)
    Q_PROPERTY(QString Separador READ Separador WRITE setSeparador NOTIFY PropertyChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY PropertyChanged)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize NOTIFY PropertyChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled NOTIFY PropertyChanged)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked NOTIFY PropertyChanged)
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor NOTIFY PropertyChanged)
    Q_PROPERTY(bool SelFocus READ SelFocus WRITE setSelFocus NOTIFY PropertyChanged)
    // Hidden from designers, as the published interface marks them.
    Q_PROPERTY(int SelStart READ SelStart STORED false DESIGNABLE false)
    Q_PROPERTY(QString SQL READ SQL STORED false DESIGNABLE false)
    Q_PROPERTY(QDate DText READ DText STORED false DESIGNABLE false)
    Q_PROPERTY(int Formato READ Formato WRITE setFormato NOTIFY PropertyChanged)

public:
    // A control newly placed, in run mode (a designer asks for design mode).
    explicit DateEntry(QWidget* parent = nullptr, bool userMode = true);
    ~DateEntry() override;

    // ---- The members by name, as a late-bound host calls them. An error is emitted as
    // Failed: Get then gives an empty value, Put and Call false.
    Variant Get(std::string_view member);
    bool Put(std::string_view member, Variant value);
    bool Call(std::string_view member, std::span<Variant> args = {}, Variant* result = nullptr);

    // ---- The lifetime. Each gives a fresh control (newly placed, or loaded from the bag's
    // settings), except inside the control's own events, where the control running is placed
    // or loaded again: destroying it would free the state its handler returns into.
    // True when no error reached the widget during the call.
    bool InitNew();
    bool Load(bag::MemoryBag& bag);
    bool Save(bag::MemoryBag& bag);

    // The control itself, for hosts that call its members straight (errors then reach them).
    Tarvik& Control() noexcept;
    // The framework's running of the control's handlers: a host must not replace the
    // control from inside them.
    bool RunningHandlers() const noexcept;
    // The box or surface a tab onto the control focuses, as the framework gives it.
    void TakeFocus();
    // The framework's outermost widget of the control.
    QWidget* Surface() const noexcept;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // ---- The published properties
    int Alignment() { return Int("Alignment"); }
    void setAlignment(int value) { Put("Alignment", Variant(int32_t{value})); }
    int AlignmentV() { return Int("AlignmentV"); }
    void setAlignmentV(int value) { Put("AlignmentV", Variant(int32_t{value})); }
    int Anio() { return Int("Año"); }
    void setAnio(int value) { Put("Año", Variant(int32_t{value})); }
    int Appearance() { return Int("Appearance"); }
    void setAppearance(int value) { Put("Appearance", Variant(int32_t{value})); }
    int DigitosAnio() { return Int("DigitosAño"); }
    void setDigitosAnio(int value) { Put("DigitosAño", Variant(int32_t{value})); }
    int DigitosDiaMes() { return Int("DigitosDiaMes"); }
    void setDigitosDiaMes(int value) { Put("DigitosDiaMes", Variant(int32_t{value})); }
    QString Text() { return Textual("Text"); }
    void setText(const QString& value) { Put("Text", Variant(value.toStdString())); }
    QString Crystal() { return Textual("Crystal"); }
    int Dia() { return Int("Dia"); }
    void setDia(int value) { Put("Dia", Variant(int32_t{value})); }
    QFont Font();
    void SetFont(const QFont& font);
    int ForeColor() { return Int("ForeColor"); }
    void setForeColor(int value) { Put("ForeColor", Variant(int32_t{value})); }
    int Mes() { return Int("Mes"); }
    void setMes(int value) { Put("Mes", Variant(int32_t{value})); }
    QString Separador() { return Textual("Separador"); }
    void setSeparador(const QString& value) { Put("Separador", Variant(value.toStdString())); }
    int BorderStyle() { return Int("BorderStyle"); }
    void setBorderStyle(int value) { Put("BorderStyle", Variant(int32_t{value})); }
    bool AutoSize() { return Truth("AutoSize"); }
    void setAutoSize(bool value) { Put("AutoSize", Variant(value)); }
    bool Enabled() { return Truth("Enabled"); }
    void SetEnabled(bool value) { Put("Enabled", Variant(value)); }
    bool Locked() { return Truth("Locked"); }
    void setLocked(bool value) { Put("Locked", Variant(value)); }
    int BackColor() { return Int("BackColor"); }
    void setBackColor(int value) { Put("BackColor", Variant(int32_t{value})); }
    bool SelFocus() { return Truth("SelFocus"); }
    void setSelFocus(bool value) { Put("SelFocus", Variant(value)); }
    int SelStart() { return Int("SelStart"); }
    QString SQL() { return Textual("SQL"); }
    QDate DText();
    int Formato() { return Int("Formato"); }
    void setFormato(int value) { Put("Formato", Variant(int32_t{value})); }
#ifndef Q_MOC_RUN
    // The name uic writes for the property spelt with ñ.
    void setAño(int value) { setAnio(value); }
#endif

    // ---- The published methods
    Q_INVOKABLE void Acerca_De() { Call("Acerca_De"); }
    Q_INVOKABLE void Reset() { Call("Reset"); }

signals:
    // The control's events. A slot connected directly may change the key arguments, as
    // the events allow; the control then goes on with the changed values.
    void Change();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    // The control marked its data binding as changed: each Text read on a running form.
    void DataChanged();
    // The control announced a new value of one of its properties (its own name, "Año" with ñ).
    void PropertyChanged(const QString& propertyName);
    // An error left a member called through the widget (`where` is its name) or one of the
    // control's handlers (`where` is the handler's, "Text1_LostFocus").
    void Failed(const QString& where, int number, const QString& description);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Host;
    struct Hosted;

    int Int(std::string_view member);
    bool Truth(std::string_view member);
    QString Textual(std::string_view member);
    // Runs a lifetime call on a fresh control, or on the running one inside its handlers.
    template <class Lifetime>
    bool Renew(std::string_view call, Lifetime&& lifetime);
    void Report(std::string_view where, int number, std::string_view description);

    std::unique_ptr<Host> host_;
    std::unique_ptr<Hosted> hosted_;
    bool userMode_;
    unsigned failures_ = 0;
};

}  // namespace tarvik::qt
