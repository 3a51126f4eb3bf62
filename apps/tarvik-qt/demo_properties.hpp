#pragma once
// The demo's properties panel: one control's forms of the date, read live, and its
// settings, each with an editor made from the published interface's description
// (an enumeration's constants, a Boolean's box, the separator's character).
#include <functional>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <tarvik/server/qt/date_entry.hpp>

class QFormLayout;

namespace tarvik::qtdemo {

class DemoProperties : public QWidget {
    Q_OBJECT

public:
    explicit DemoProperties(QWidget* parent = nullptr);

    // The control shown; null shows nothing.
    void Follow(qt::DateEntry* entry);
    // Reads everything shown again, after the events that run now have ended.
    void Refresh();

private:
    void AddReading(QFormLayout& layout, const char* name);
    void AddSetting(QFormLayout& layout, const char* name);
    void ReadAll();

    QPointer<qt::DateEntry> entry_;
    QLabel* heading_;
    std::vector<std::function<void()>> readers_;
    bool reading_ = false;
    bool pending_ = false;
};

}  // namespace tarvik::qtdemo
