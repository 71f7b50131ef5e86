// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls

TestCase {
    id: testCase

    name: "Spring"
    when: windowShown

    Component {
        id: moverComponent

        // A value that a spring carries from 0 to 100, with every value it passes through.
        Item {
            id: mover

            property real response: 0.15
            property real value: 0
            property var passed: []
            readonly property alias spring: spring

            onValueChanged: mover.passed.push(mover.value)

            Spring {
                id: spring

                target: mover
                property: "value"
                from: 0
                to: 100
                response: mover.response
            }
        }
    }

    function cleanup() {
        ReduceMotion.enabled = false;
    }

    function test_settlesOnItsTargetWithoutOvershoot_data() {
        return [
            {tag: "a quick spring", response: 0.15},
            {tag: "a slow spring", response: 0.4},
        ];
    }
    // Started from rest, the value moves towards the target through values between, never back and never
    // past it, and ends on it.
    function test_settlesOnItsTargetWithoutOvershoot(data) {
        const mover = createTemporaryObject(moverComponent, testCase, {response: data.response});
        mover.spring.start();
        tryVerify(() => !mover.spring.running, 3000, "the spring comes to rest");
        compare(mover.value, 100);
        verify(mover.passed.length > 2, "the value passes through values between, not in one jump");
        for (let i = 0; i < mover.passed.length; ++i) {
            verify(mover.passed[i] >= 0 && mover.passed[i] <= 100, "no value beyond the two ends: " + mover.passed[i]);
            if (i > 0)
                verify(mover.passed[i] >= mover.passed[i - 1], "the value never moves back");
        }
    }

    function test_aLongerResponseTakesLonger() {
        const quick = createTemporaryObject(moverComponent, testCase, {response: 0.1});
        const slow = createTemporaryObject(moverComponent, testCase, {response: 0.8});
        quick.spring.start();
        slow.spring.start();
        tryVerify(() => !quick.spring.running, 3000);
        verify(slow.spring.running, "the slower spring is still moving when the quicker one has settled");
        verify(slow.value < 100);
    }

    // With reduce motion on, the value is at its target as soon as the spring starts, also for a spring made
    // before the setting changed.
    function test_reduceMotionArrivesAtOnce_data() {
        return [
            {tag: "made with reduce motion on", before: true},
            {tag: "reduce motion turned on after it was made", before: false},
        ];
    }
    function test_reduceMotionArrivesAtOnce(data) {
        ReduceMotion.enabled = data.before;
        const mover = createTemporaryObject(moverComponent, testCase, {response: 0.8});
        ReduceMotion.enabled = true;
        mover.spring.start();
        tryVerify(() => !mover.spring.running, 100, "the spring ends at once");
        compare(mover.value, 100);
        verify(mover.passed.length <= 1, "no values between the two ends: " + mover.passed);
    }
}
