// SPDX-License-Identifier: MIT
// The Designer plugin as Designer uses it: loaded from its file, asked for the
// widget's description and made to create a gauge whose properties it can
// then edit.
#include "gauge/Rondex.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerMemberSheetExtension>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerWidgetDataBaseInterface>
#include <QtDesigner/QDesignerWidgetFactoryInterface>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>
#include <set>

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

// Designer itself: its form editor finds the plugin on its plugin path, and
// its property sheet and member sheet, which its property editor and its
// connection editor show, describe the gauge the plugin created.
class DesignerItself : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QCoreApplication::addLibraryPath(QStringLiteral(RONDEX_PLUGIN_ROOT));
        QDesignerComponents::initializeResources();
        Core = QDesignerComponents::createFormEditor(nullptr);
        QDesignerComponents::initializePlugins(Core);
    }
    static void TearDownTestSuite() {
        delete Core;
        Core = nullptr;
    }
    void SetUp() override {
        QDesignerWidgetDataBaseInterface* widgets = Core->widgetDataBase();
        const int entry = widgets->indexOfClassName(QStringLiteral("rondex::TRondex"));
        ASSERT_GE(entry, 0) << "not on Designer's plugin path";
        EXPECT_TRUE(widgets->item(entry)->isCustom());
        EXPECT_EQ(widgets->item(entry)->group(), "Display Widgets");
        QWidget* widget = Core->widgetFactory()->createWidget(QStringLiteral("rondex::TRondex"), &Form);
        Gauge = qobject_cast<rondex::TRondex*>(widget);
        ASSERT_NE(Gauge, nullptr) << (widget ? widget->metaObject()->className() : "nothing");
        Gauge->setNeedleCount(1);
    }

    // The slots Designer's connection editor offers for a signal with these
    // arguments: those whose arguments are the signal's first ones.
    std::set<QString> SlotsFor(const QList<QByteArray>& Arguments) const {
        auto* members = qt_extension<QDesignerMemberSheetExtension*>(Core->extensionManager(), Gauge);
        std::set<QString> offered;
        if (!members) return offered;
        for (int i = 0; i < members->count(); ++i) {
            const QList<QByteArray> takes = members->parameterTypes(i);
            if (members->isSlot(i) && members->isVisible(i) && !takes.isEmpty() &&
                takes.size() <= Arguments.size() && Arguments.mid(0, takes.size()) == takes)
                offered.insert(members->signature(i));
        }
        return offered;
    }

    static inline QDesignerFormEditorInterface* Core = nullptr;
    QDesignerCustomWidgetInterface* Plugin = nullptr;
    QWidget Form;
    rondex::TRondex* Gauge = nullptr;
};

TEST_F(DesignerItself, TheConnectionEditorOffersSlotsForASlidersSignals) {
    // QSlider::valueChanged(int), QDoubleSpinBox::valueChanged(double).
    EXPECT_EQ(SlotsFor({"int"}), std::set<QString>({"setValue(int)"}));
    EXPECT_EQ(SlotsFor({"double"}), std::set<QString>({"setPosition(double)", "setValue(double)"}));
    EXPECT_TRUE(SlotsFor({"double", "double"}).count("setRange(double,double)"));
}

TEST_F(DesignerItself, ThePropertyEditorShowsAndWritesTheGaugesProperties) {
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(Core->extensionManager(), Gauge);
    ASSERT_NE(sheet, nullptr);
    struct TCase {
        const char* Name;
        QVariant Value;
    };
    const TCase cases[] = {
        {"minimum", 300.0},
        {"maximum", 500.0},
        {"value", 420.0},
        {"needleColor", QColor(Qt::red)},
        {"knobColor", QColor(Qt::blue)},
        {"majorTickColor", QColor(Qt::green)},
        {"minorTickColor", QColor(Qt::yellow)},
        {"valueTextColor", QColor(Qt::gray)},
        {"zones", QStringList{"400 #00ff00", "500 #ff0000"}},
        {"followPalette", true},
        {"useAntiAliasing", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int i = sheet->indexOf(QLatin1String(c.Name));
        ASSERT_GE(i, 0);
        EXPECT_TRUE(sheet->isVisible(i));
        EXPECT_FALSE(sheet->isAttribute(i));
        sheet->setProperty(i, c.Value);
        EXPECT_EQ(Gauge->property(c.Name), c.Value);
    }
    EXPECT_EQ(Gauge->Position(), 420);
    EXPECT_EQ(Gauge->Scale().Zones().Count(), 2);
}

} // namespace
