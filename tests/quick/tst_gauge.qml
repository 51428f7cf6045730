// SPDX-License-Identifier: MIT
import QtQuick
import QtTest
import Rondex

Item {
    id: root
    width: 300
    height: 300

    property real source: 25

    Gauge {
        id: bound
        width: 250
        height: 250
        value: root.source
        caption: "rpm " + value
    }

    Component {
        id: gaugeComponent
        Gauge { width: 250; height: 250 }
    }

    SignalSpy { id: valueSpy; target: bound; signalName: "valueChanged" }

    TestCase {
        name: "Bindings"
        when: windowShown

        function test_value_follows_its_source_and_drives_a_binding() {
            valueSpy.clear()
            root.source = 60
            compare(bound.value, 60)
            compare(bound.caption, "rpm 60")
            compare(valueSpy.count, 1)
            // The same value again is no change.
            root.source = 60
            compare(valueSpy.count, 1)
        }

        function test_defaults_match_the_widget() {
            var g = createTemporaryObject(gaugeComponent, root)
            compare(g.minimum, 0)
            compare(g.maximum, 100)
            compare(g.angle, 270)
            compare(g.angleOffset, 0)
            compare(g.needles.length, 1)
            compare(g.zones.length, 0)
            compare(g.interactive, false)
            compare(g.showReadout, false)
            compare(g.useAntiAliasing, false)
            compare(g.needleColor, Qt.rgba(0, 0, 0, 1))
        }

        function test_each_property_announces_its_change_once() {
            var g = createTemporaryObject(gaugeComponent, root)
            var cases = [
                ["minimum", -10], ["maximum", 50], ["angle", 180], ["angleOffset", 45],
                ["caption", "bar"], ["useAntiAliasing", true], ["interactive", true],
                ["followPalette", true], ["showReadout", true], ["animationTime", 250],
                ["decimals", 2],
                ["needleColor", "#ff0000"], ["knobColor", "#00ff00"],
                ["majorTickColor", "#0000ff"], ["minorTickColor", "#808080"],
                ["valueTextColor", "#800000"], ["color", "#ffffff"]
            ]
            for (var i = 0; i < cases.length; ++i) {
                var name = cases[i][0]
                var spy = createTemporaryObject(spyComponent, root,
                                                {target: g, signalName: name + "Changed"})
                g[name] = cases[i][1]
                compare(spy.count, 1, name)
                if (typeof cases[i][1] === "string" && name !== "caption")
                    verify(Qt.colorEqual(g[name], cases[i][1]), name)
                else
                    compare(g[name], cases[i][1], name)
                g[name] = cases[i][1]
                compare(spy.count, 1, name + " written again")
            }
        }

        function test_minimum_and_maximum_push_each_other_as_a_slider_does() {
            var g = createTemporaryObject(gaugeComponent, root)
            g.minimum = 150
            compare(g.minimum, 150)
            verify(g.maximum > 150 && g.maximum < 150.0001)
            g.maximum = -5
            compare(g.maximum, -5)
            verify(g.minimum < -5 && g.minimum > -5.0001)
        }

        function test_needles_list() {
            var g = createTemporaryObject(gaugeComponent, root)
            var spy = createTemporaryObject(spyComponent, root, {target: g, signalName: "needlesChanged"})
            g.needles = [{value: 30, color: "red"}, {value: 70, color: "blue"}]
            compare(g.needles.length, 2)
            compare(g.value, 30)
            compare(g.needles[1].value, 70)
            verify(Qt.colorEqual(g.needles[1].color, "blue"))
            compare(spy.count, 1)
            g.value = 40
            compare(g.needles[0].value, 40)
            g.needles = []
            compare(g.needles.length, 0)
            compare(g.value, 0)
            verify(!g.needleColor.valid)
        }

        function test_formatValue_rewrites_the_labels() {
            var g = createTemporaryObject(gaugeComponent, root)
            var asked = []
            g.formatValue = function(value, decimals, text) { asked.push(value); return text + "%" }
            waitForRendering(g)
            verify(asked.length > 0)
            verify(asked.indexOf(100) >= 0)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: framedComponent
        Item {
            width: 240; height: 240
            property alias gauge: inner
            Gauge { id: inner; anchors.fill: parent; value: 50; needleColor: "red" }
        }
    }

    TestCase {
        name: "Drawing"
        when: windowShown

        // Sized by its anchors after it is made, and again later.
        function test_a_gauge_draws_at_the_size_its_layout_gives() {
            var frame = createTemporaryObject(framedComponent, root)
            waitForRendering(frame)
            var image = grabImage(frame)
            verify(Qt.colorEqual(image.pixel(120, 60), "red"))
            frame.width = 160
            frame.height = 160
            waitForRendering(frame)
            image = grabImage(frame)
            verify(Qt.colorEqual(image.pixel(80, 40), "red"))
            verify(!Qt.colorEqual(image.pixel(120, 60), "red"))
        }
    }
}
