// SPDX-License-Identifier: MIT
// A slider drives two gauges: one follows it with an animated needle, the
// other may be dragged, scrolled or keyed and moves the slider back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rondex

ApplicationWindow {
    width: 520
    height: 310
    visible: true
    title: "Rondex in QML"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Gauge {
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value
                animationTime: 600
                useAntiAliasing: true
                caption: "km/h"
                zones: [
                    {position: 60, color: "lime"},
                    {position: 85, color: "yellow"},
                    {position: 100, color: "red"}
                ]
            }

            Gauge {
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value
                interactive: true
                useAntiAliasing: true
                caption: "drag me"
                needleColor: "navy"
                formatValue: function(value, decimals, text) { return text + "%" }
                onMoved: slider.value = value
            }
        }

        Slider {
            id: slider
            Layout.fillWidth: true
            from: 0
            to: 100
            value: 62
        }
    }
}
