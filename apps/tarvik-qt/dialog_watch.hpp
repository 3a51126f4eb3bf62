#pragma once
// The modal boxes the control shows, seen as a user sees them: an application-wide
// event filter reports each message box and form when it is shown (and a form when
// it closes), then answers it with its default button.
#include <QObject>

#include <functional>
#include <string>

#include <QRect>

namespace tarvik::qthost {

struct DialogReports {
    std::function<void(const std::string& text)> messageBox;
    std::function<void(const std::string& name, const QRect& pixels)> formShown;
    std::function<void(const std::string& name)> formClosed;
};

class DialogWatch final : public QObject {
public:
    explicit DialogWatch(DialogReports reports);
    ~DialogWatch() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogReports reports_;
};

}  // namespace tarvik::qthost
