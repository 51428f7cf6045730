// SPDX-License-Identifier: MIT
// What a screen reader learns of a QML gauge: what it learns of the widget.
#include "quick/Gauge.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace rondex::testing {
namespace {

TEST(QuickAccessible, AGaugeIsAReadOnlyIndicatorUntilItIsInteractive) {
    QQuickWindow window;
    // The window's content item is the parent and owns the gauge, so the test never deletes it.
    auto* gauge = new TQuickRondex(window.contentItem());
    gauge->setSize({200, 200});
    gauge->setCaption(QStringLiteral("Pressure"));
    // A zone's position is its upper end: 64 lies past 40 and within 100, giving "zone 2 of 2",
    // and the later 10 falls in the first zone.
    gauge->setZones({QVariantMap{{"position", 40}, {"color", "lime"}},
                     QVariantMap{{"position", 100}, {"color", "red"}}});
    gauge->setValue(64);
    window.show();
    // Qt keeps the interface in its own cache, so it is not deleted here.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(gauge);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Pressure"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("64"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("zone 2 of 2"));
    EXPECT_EQ(face->parent(), QAccessible::queryAccessibleInterface(&window));
    QAccessibleValueInterface* value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 64);
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100);
    // Read-only: the reader's value is refused.
    value->setCurrentValue(10);
    // setCurrentValue returns nothing, so a refusal shows only in the gauge still holding 64.
    EXPECT_EQ(gauge->value(), 64);

    // The interfaces fetched earlier are used again on purpose: role, state and value must follow
    // the switch without a new query.
    gauge->setInteractive(true);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_FALSE(face->state().readOnly);
    EXPECT_TRUE(face->state().focusable);
    value->setCurrentValue(10);
    EXPECT_EQ(gauge->value(), 10);
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("zone 1 of 2"));
}

TEST(QuickAccessible, AGaugeMadeInQmlIsAmongItsParentsChildren) {
    QQmlEngine engine;
    // The path must be set before setData, which compiles the text and resolves "import Rondex"
    // there.
    engine.addImportPath(QStringLiteral(RONDEX_QML_DIR));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Rondex\n"
                      "Window { Item { objectName: \"pane\"; Accessible.role: Accessible.Pane\n"
                      "  width: 200; height: 200; Gauge { caption: \"rpm\" } } }",
                      QUrl());
    // create() hands its object to the caller; declared after the engine, root is destroyed before
    // it.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* pane = root->findChild<QQuickItem*>(QStringLiteral("pane"));
    ASSERT_NE(pane, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pane);
    ASSERT_NE(face, nullptr);
    // Stops the test unless the gauge is the one child, since the lines below dereference
    // child(0).
    ASSERT_EQ(face->childCount(), 1);
    EXPECT_EQ(face->child(0)->role(), QAccessible::ProgressBar);
    EXPECT_EQ(face->child(0)->text(QAccessible::Name), QStringLiteral("rpm"));
}

} // namespace
} // namespace rondex::testing
