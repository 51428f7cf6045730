// SPDX-License-Identifier: MIT
import QtQuick
import QtTest
import Rondex

Item {
    id: root
    width: 300
    height: 300

    Component {
        id: gaugeComponent
        Gauge { width: 250; height: 250 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Each test case makes its gauges, which go when its test ends.
    component GaugeCase: TestCase {
        when: windowShown
        function make(properties) {
            return createTemporaryObject(gaugeComponent, root, properties)
        }
    }

    GaugeCase {
        name: "Zones"

        function test_zone_signals_come_in_order_for_each_needle() {
            var g = make({zones: [{position: 40, color: "lime"}, {position: 70, color: "yellow"},
                                  {position: 100, color: "red"}]})
            g.needles = [{value: 10}, {value: 10}]
            var log = []
            g.needleZoneLeft.connect(function(n, z) { log.push("left " + n + " " + z) })
            g.needleZoneEntered.connect(function(n, z) { log.push("entered " + n + " " + z) })
            g.value = 80
            compare(log, ["left 0 0", "entered 0 2"])
            log = []
            g.needles = [{value: 80}, {value: 55}]
            compare(log, ["left 1 0", "entered 1 1"])
            log = []
            // A new zone list checks every needle.
            g.zones = [{position: 50, color: "lime"}, {position: 100, color: "red"}]
            // Needle 1 stays in zone 1, which now ends at 100.
            compare(log, ["left 0 2", "entered 0 1"])
            compare(g.zones.length, 2)
            verify(Qt.colorEqual(g.zones[1].color, "red"))
            compare(g.zones[0].position, 50)
            compare(g.zones[0].visible, true)
        }
    }

    GaugeCase {
        name: "Animation"

        function test_the_needle_steps_on_its_own_clock() {
            var g = make({animationTime: 400})
            waitForRendering(g)
            var shown = createTemporaryObject(spyComponent, root, {target: g, signalName: "shownValueChanged"})
            g.value = 100
            // The value is there at once; the drawn needle follows.
            compare(g.value, 100)
            verify(g.animating)
            verify(g.shownValue < 100)
            wait(120)
            var midway = g.shownValue
            verify(midway > 0 && midway < 100, "midway at " + midway)
            tryCompare(g, "animating", false, 3000)
            compare(g.shownValue, 100)
            verify(shown.count >= 3, "frames: " + shown.count)
            // No frames once it rests.
            var frames = shown.count
            wait(100)
            compare(shown.count, frames)
        }

        function test_no_animation_time_moves_at_once() {
            var g = make({})
            waitForRendering(g)
            g.value = 70
            verify(!g.animating)
            compare(g.shownValue, 70)
        }
    }

    GaugeCase {
        name: "Input"

        function test_a_drag_takes_the_needle_along() {
            var g = make({interactive: true, value: 50})
            waitForRendering(g)
            var moved = createTemporaryObject(spyComponent, root, {target: g, signalName: "moved"})
            // The needle points straight up at 50; a drag to the right of
            // the centre turns it about a quarter, 90 of the 270 degrees.
            mousePress(g, 125, 80)
            mouseMove(g, 200, 60)
            mouseMove(g, 230, 125)
            mouseRelease(g, 230, 125)
            var dragged = g.value
            verify(dragged > 75 && dragged < 90, "dragged to " + dragged)
            verify(moved.count >= 2)
            verify(g.activeFocus)
            // Released: a move no longer drags.
            mouseMove(g, 125, 20)
            compare(g.value, dragged)
        }

        function test_keys_step_by_ticks_and_jump_to_the_ends() {
            var g = make({interactive: true, value: 50})
            g.forceActiveFocus()
            var cases = [[Qt.Key_PageUp, 60], [Qt.Key_Up, 62.5], [Qt.Key_Left, 60],
                         [Qt.Key_PageDown, 50], [Qt.Key_End, 100], [Qt.Key_Right, 100],
                         [Qt.Key_Home, 0], [Qt.Key_Down, 0]]
            for (var i = 0; i < cases.length; ++i) {
                keyClick(cases[i][0])
                compare(g.value, cases[i][1], "after key " + i)
            }
        }

        function test_wheel_steps() {
            var g = make({interactive: true, value: 50})
            mouseWheel(g, 125, 125, 0, 120)
            compare(g.value, 52.5)
            // Half notches add up.
            mouseWheel(g, 125, 125, 0, -60)
            compare(g.value, 52.5)
            mouseWheel(g, 125, 125, 0, -60)
            compare(g.value, 50)
        }

        function test_a_gauge_that_only_shows_takes_no_input() {
            var g = make({value: 50})
            var moved = 0
            g.moved.connect(function() { ++moved })
            g.forceActiveFocus()
            keyClick(Qt.Key_End)
            mouseDrag(g, 125, 80, 100, 45)
            mouseWheel(g, 125, 125, 0, 120)
            compare(g.value, 50)
            compare(moved, 0)
            // Switched off while focused, it lets go of focus.
            g.interactive = true
            g.forceActiveFocus()
            verify(g.activeFocus)
            g.interactive = false
            verify(!g.activeFocus)
        }
    }

    GaugeCase {
        name: "BadInput"

        function test_values_that_are_not_finite() {
            var g = make({minimum: -20, maximum: 80})
            var cases = [[NaN, -20], [Infinity, 80], [-Infinity, -20], [1e300, 80]]
            for (var i = 0; i < cases.length; ++i) {
                g.value = cases[i][0]
                compare(g.value, cases[i][1], "value " + cases[i][0])
            }
            g.minimum = NaN
            g.maximum = Infinity
            g.minimum = -Infinity
            compare(g.minimum, -20)
            compare(g.maximum, 80)
        }

        function test_bad_zones_and_needles() {
            var g = make({zones: [{position: 50, color: "red"}]})
            var spy = createTemporaryObject(spyComponent, root, {target: g, signalName: "zonesChanged"})
            g.zones = []
            compare(g.zones.length, 0)
            compare(spy.count, 1)
            g.zones = [{position: NaN, color: "red"}, {color: "blue"}, "60 red", 7,
                       {position: 30, color: "no such colour"}, {position: 90, color: "red", visible: false}]
            compare(g.zones.length, 2)
            compare(g.zones[0].position, 30)
            compare(g.zones[1].visible, false)
            g.needles = [{}, {value: NaN}, 5]
            compare(g.needles.length, 3)
            g.animationTime = -5
            compare(g.animationTime, 0)
            waitForRendering(g)
        }

        function test_a_failing_formatValue_leaves_the_gauges_text() {
            var g = make({})
            g.formatValue = function(value) { throw new Error("no") }
            waitForRendering(g)
            g.formatValue = "not a function"
            waitForRendering(g)
            g.formatValue = undefined
            compare(g.value, 0)
        }
    }
}
