// SPDX-License-Identifier: MIT
// What Qt Designer asks of a custom widget: its name, where it goes in the
// widget box, the header uic includes and a gauge to place on the form.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace rondex {

class TRondexDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit TRondexDesignerPlugin(QObject* Parent = nullptr) : QObject(Parent) {}

    QString name() const override { return QStringLiteral("rondex::TRondex"); }
    QString group() const override { return QStringLiteral("Display Widgets"); }
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override { return QStringLiteral("gauge/Rondex.h"); }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    // The gauge as a form would build it: on a parent, so without a needle
    // until the form's needleCount gives it one.
    QWidget* createWidget(QWidget* Parent) override;
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
    // A new gauge on a form: 200 x 200 with one needle.
    QString domXml() const override;

private:
    bool FInitialized = false;
};

} // namespace rondex
