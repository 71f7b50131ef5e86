// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls

TestCase {
    id: testCase

    name: "Spring"
    when: windowShown

    Component {
        id: springComponent

        Spring {}
    }

    function cleanup() {
        ReduceMotion.enabled = false;
    }

    function test_duration_data() {
        return [
            {tag: "toggle spring settles in three quarters of its response", response: 0.15, reduce: false,
             duration: 113},
            {tag: "removal spring", response: 0.18, reduce: false, duration: 135},
            {tag: "system section spring", response: 0.2, reduce: false, duration: 150},
            {tag: "reduce motion: no animation", response: 0.15, reduce: true, duration: 0},
        ];
    }
    function test_duration(data) {
        ReduceMotion.enabled = data.reduce;
        const spring = createTemporaryObject(springComponent, testCase, {response: data.response});
        compare(spring.duration, data.duration);
        compare(spring.easing.type, Easing.BezierSpline);
    }

    function test_followsTheSettingWhileRunning() {
        const spring = createTemporaryObject(springComponent, testCase, {response: 0.2});
        compare(spring.duration, 150);
        ReduceMotion.enabled = true;
        compare(spring.duration, 0);
    }
}
