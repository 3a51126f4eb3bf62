#include "date_entry_plugin.hpp"

#include <tarvik/server/qt/date_entry.hpp>
#include <tarvik/server/type_library.hpp>

#include "toolbox_icon.hpp"

namespace tarvik::qt {

DateEntryPlugin::DateEntryPlugin(QObject* parent) : QObject(parent) {}

QString DateEntryPlugin::name() const { return QStringLiteral("tarvik::qt::DateEntry"); }
QString DateEntryPlugin::group() const { return QStringLiteral("Input Widgets"); }
QString DateEntryPlugin::toolTip() const { return QString::fromUtf8(server::TypeLibrary().help); }
QString DateEntryPlugin::whatsThis() const { return QStringLiteral("Una fecha en tres casillas: día, mes y año."); }
QString DateEntryPlugin::includeFile() const { return QStringLiteral("tarvik/server/qt/date_entry.hpp"); }
QIcon DateEntryPlugin::icon() const { return ToolboxIcon(); }
bool DateEntryPlugin::isContainer() const { return false; }

QWidget* DateEntryPlugin::createWidget(QWidget* parent) { return new DateEntry(parent, false); }

bool DateEntryPlugin::isInitialized() const { return initialized_; }
void DateEntryPlugin::initialize(QDesignerFormEditorInterface*) { initialized_ = true; }

QString DateEntryPlugin::domXml() const {
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"tarvik::qt::DateEntry\" name=\"fecha\"/>\n"
                          "</ui>\n");
}

}  // namespace tarvik::qt
