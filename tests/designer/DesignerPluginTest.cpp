// SPDX-License-Identifier: MIT
// The Designer plugin as Designer uses it: loaded from its file, asked for the
// widget's description and made to create a gauge whose properties it can
// then edit.
#include "gauge/Rondex.h"

#include <QMetaProperty>
#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DesignerPlugin, LoadsAndCreatesAGaugeWithEditableProperties) {
    QPluginLoader loader(QStringLiteral(RONDEX_DESIGNER_PLUGIN));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr);

    EXPECT_EQ(plugin->name(), "rondex::TRondex");
    EXPECT_EQ(plugin->includeFile(), "gauge/Rondex.h");
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());

    // The form snippet names the same class and gives the gauge its needle.
    QXmlStreamReader xml(plugin->domXml());
    QString widgetClass, property;
    bool needle = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("widget") && widgetClass.isEmpty())
            widgetClass = xml.attributes().value("class").toString();
        if (xml.name() == QLatin1String("property"))
            property = xml.attributes().value("name").toString();
        if (xml.name() == QLatin1String("number") && property == "needleCount")
            needle = xml.readElementText() == "1";
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(widgetClass, plugin->name());
    EXPECT_TRUE(needle);

    // One gauge class across the plugin and this program: the libraries are
    // shared, so the widget casts and its properties are the ones Designer
    // lists.
    QWidget form;
    QWidget* widget = plugin->createWidget(&form);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &form);
    auto* gauge = qobject_cast<rondex::TRondex*>(widget);
    ASSERT_NE(gauge, nullptr) << widget->metaObject()->className();
    EXPECT_EQ(gauge->Needles().Count(), 0);
    for (const char* name : {"needleCount", "position", "caption", "captionLayout", "color"}) {
        const QMetaProperty p = gauge->metaObject()->property(gauge->metaObject()->indexOfProperty(name));
        EXPECT_TRUE(p.isValid() && p.isDesignable() && p.isWritable()) << name;
    }
    EXPECT_TRUE(gauge->setProperty("needleCount", 1));
    EXPECT_TRUE(gauge->setProperty("position", 42.0));
    EXPECT_EQ(gauge->Position(), 42);
}

} // namespace
