// Loads the built Designer plugin as Designer does, by QPluginLoader, and creates its widget.
// Exits 0 when the plugin is the widget's and the widget carries the control's properties.
#include <cstdio>

#include <QApplication>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include "expectations.hpp"

using tarvik::qt::expectations::Expect;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLUGIN\n", argv[0]);
        return 2;
    }
    // A relative name would be looked for on the library path, not here.
    QPluginLoader loader(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    QObject* instance = loader.instance();
    if (!instance) {
        std::fprintf(stderr, "plugin: not loaded: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
    if (!plugin) {
        std::fprintf(stderr, "plugin: not a custom widget interface\n");
        return 1;
    }
    Expect(plugin->name() == "tarvik::qt::DateEntry", "the widget's class name");
    Expect(plugin->includeFile() == "tarvik/server/qt/date_entry.hpp", "the widget's header");
    Expect(plugin->domXml().contains("tarvik::qt::DateEntry"), "the widget in the form's XML");
    Expect(!plugin->icon().isNull(), "the toolbox icon");
    QWidget form;
    QWidget* widget = plugin->createWidget(&form);
    Expect(widget != nullptr, "a widget created");
    if (widget) {
        Expect(widget->inherits("tarvik::qt::DateEntry"), "a DateEntry");
        const QMetaObject* meta = widget->metaObject();
        for (const char* name : {"Text", "Dia", "Mes", "Año", "Formato", "Separador", "BorderStyle"})
            Expect(meta->indexOfProperty(name) >= 0, name);
        // Designer shows and edits the properties by name through the meta-object.
        Expect(widget->setProperty("Separador", "-") && widget->property("Separador").toString() == "-",
               "Separador written and read by name");
        Expect(widget->setProperty("Formato", 1) && widget->property("Formato").toInt() == 1,
               "Formato written and read by name");
    }
    return tarvik::qt::expectations::Status();
}
