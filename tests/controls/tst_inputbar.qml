// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls

TestCase {
    id: testCase

    name: "InputBar"
    width: 360
    height: 200
    visible: true
    when: windowShown

    Component {
        id: barComponent

        InputBar {
            width: 360
            store: harness.store
        }
    }

    function init() {
        ReduceMotion.enabled = true;
        harness.useFile("127.0.0.1 localhost\n10.0.0.5 api.test\n");
    }
    function cleanup() {
        ReduceMotion.enabled = true;
    }

    function makeBar() {
        const bar = createTemporaryObject(barComponent, testCase);
        verify(bar !== null);
        const field = findChild(bar, "addEntryField");
        field.forceActiveFocus();
        tryVerify(() => field.activeFocus, 1000, "the field must take the keyboard focus");
        return bar;
    }
    function type(text) {
        for (const character of text)
            keyClick(character);
    }
    // The chips shown, in order; empty while the chip row is absent.
    function chipTexts(bar) {
        const area = findChild(bar, "chipArea");
        if (!area.visible)
            return [];
        const row = findChild(bar, "chipRow");
        const texts = [];
        for (let i = 0; i < row.count; ++i) {
            row.forceLayout();
            texts.push(row.itemAtIndex(i).text);
        }
        return texts;
    }

    function test_typingShowsChips_data() {
        return [
            { tag: "bare hostname", typed: "myapp.test", chips: ["127.0.0.1", "myapp.test"] },
            { tag: "address and two hostnames", typed: "10.0.0.5 myapp.test api2.test",
              chips: ["10.0.0.5", "myapp.test", "api2.test"] },
            { tag: "spaces around", typed: "  myapp.test  ", chips: ["127.0.0.1", "myapp.test"] },
            { tag: "address without hostname", typed: "10.0.0.5", chips: [] },
            { tag: "invalid hostname", typed: "myapp.test bad!name", chips: [] },
        ];
    }
    function test_typingShowsChips(data) {
        const bar = testCase.makeBar();
        testCase.type(data.typed);
        compare(testCase.chipTexts(bar), data.chips);
        compare(bar.text, data.typed, "the field keeps the typed text, spaces included");
    }

    function test_chipsFollowEveryChange() {
        const bar = testCase.makeBar();
        testCase.type("myapp.test");
        compare(testCase.chipTexts(bar), ["127.0.0.1", "myapp.test"]);
        testCase.type(" b!");
        compare(testCase.chipTexts(bar), [], "an invalid hostname hides the whole row");
        keyClick(Qt.Key_Backspace);
        compare(testCase.chipTexts(bar), ["127.0.0.1", "myapp.test", "b"]);
        for (let i = 0; i < 2; ++i)
            keyClick(Qt.Key_Backspace);
        compare(testCase.chipTexts(bar), ["127.0.0.1", "myapp.test"]);
        bar.text = "10.0.0.9 myapp.test";
        compare(testCase.chipTexts(bar), ["10.0.0.9", "myapp.test"], "a typed address replaces the default");
        bar.text = "\t10.0.0.9 myapp.test\u00a0";
        compare(testCase.chipTexts(bar), ["10.0.0.9", "myapp.test"], "tabs and no-break spaces around are trimmed");
        bar.text = "myapp.test\n";
        compare(testCase.chipTexts(bar), [], "a line break is not trimmed");
    }

    function test_frameAndIconTurnGreenWhileTheTextParses() {
        const bar = testCase.makeBar();
        const frame = findChild(bar, "fieldFrame");
        const plus = findChild(bar, "plusIcon");
        compare(plus.color, Theme.secondaryLabel);
        compare(frame.border.color, Theme.primaryLabelAt(0.08));
        testCase.type("myapp.test");
        compare(plus.color, Theme.green);
        compare(frame.border.color, Theme.withAlpha(Theme.green, 0.4));
        testCase.type("#");
        compare(plus.color, Theme.secondaryLabel);
    }

    function test_returnAddsAndClears() {
        const bar = testCase.makeBar();
        testCase.type("10.0.0.7 myapp.test www.myapp.test");
        keyClick(Qt.Key_Return);
        compare(bar.text, "");
        compare(testCase.chipTexts(bar), []);
        verify(harness.store.hasUnsavedChanges);
        compare(harness.customNames(), ["api.test", "myapp.test"]);
        const added = harness.customEntry(1);
        compare(added.ip, "10.0.0.7");
        compare(added.hostnames, ["myapp.test", "www.myapp.test"]);
    }

    function test_returnOnTextThatDoesNotParseKeepsIt_data() {
        return [
            { tag: "empty field", typed: "" },
            { tag: "address alone", typed: "10.0.0.5" },
            { tag: "typed comment", typed: "10.0.0.5 a.test # note" },
        ];
    }
    function test_returnOnTextThatDoesNotParseKeepsIt(data) {
        const bar = testCase.makeBar();
        testCase.type(data.typed);
        keyClick(Qt.Key_Return);
        compare(bar.text, data.typed);
        verify(!harness.store.hasUnsavedChanges, "nothing may be staged");
        verify(findChild(bar, "addEntryField").activeFocus, "the field keeps the focus");
    }

    function test_refusedAddKeepsTheText() {
        const bar = testCase.makeBar();
        testCase.type("API.test");
        keyClick(Qt.Key_Return);
        compare(bar.text, "API.test", "a hostname mapped already is refused, and the text stays to be corrected");
        verify(!harness.store.hasUnsavedChanges);
    }

    // What add would refuse shows before Return: refused chips, and a refused frame when nothing would be
    // added. The file has localhost and api.test.
    function test_previewShowsWhatAddWouldRefuse_data() {
        return [
            { tag: "built-in name the file lacks", typed: "broadcasthost", refused: [true], whole: true },
            { tag: "built-in name in capitals with an address", typed: "10.0.0.1 LOCALHOST", refused: [true],
              whole: true },
            { tag: "name mapped already", typed: "API.test", refused: [true], whole: true },
            { tag: "known and new", typed: "api.test new.test", refused: [true, false], whole: false },
            { tag: "new name", typed: "new.test", refused: [false], whole: false },
        ];
    }
    function test_previewShowsWhatAddWouldRefuse(data) {
        const bar = testCase.makeBar();
        testCase.type(data.typed);
        const row = findChild(bar, "chipRow");
        const shown = [];
        for (let i = 1; i < row.count; ++i) {
            row.forceLayout();
            const chip = row.itemAtIndex(i);
            shown.push(chip.struckOut);
            compare(chip.tint, chip.struckOut ? Theme.red : Theme.green, "a refused chip is not green");
        }
        compare(shown, data.refused);
        compare(findChild(bar, "plusIcon").color, data.whole ? Theme.red : Theme.green);
        compare(findChild(bar, "fieldFrame").border.color,
                data.whole ? Theme.withAlpha(Theme.red, 0.6) : Theme.withAlpha(Theme.green, 0.4));
        const customs = harness.customNames().length;
        keyClick(Qt.Key_Return);
        compare(harness.customNames().length, customs + (data.whole ? 0 : 1));
        compare(bar.text, data.whole ? data.typed : "");
    }

    function test_overLongTextIsRefusedWhole() {
        const bar = testCase.makeBar();
        const field = findChild(bar, "addEntryField");
        // A paste of more than the field takes: many valid hostnames, as a cut would turn them into a mapping.
        let text = "";
        while (text.length <= 40000)
            text += "host" + text.length + ".test ";
        field.insert(0, text);
        compare(field.text, text, "nothing is cut");
        verify(bar.tooLong);
        verify(findChild(bar, "tooLongMessage").visible, "the refusal is shown");
        compare(findChild(bar, "fieldFrame").border.color, Theme.withAlpha(Theme.red, 0.6));
        keyClick(Qt.Key_Return);
        verify(!harness.store.hasUnsavedChanges, "nothing is added");
        compare(field.text, text);
    }

    function test_clickAnywhereInTheFrameFocuses_data() {
        return [
            { tag: "bottom edge", x: 0.5, y: -2 },
            { tag: "top edge", x: 0.5, y: 2 },
            { tag: "left edge", x: 2, y: 0.5 },
            { tag: "right edge", x: -2, y: 0.5 },
        ];
    }
    function test_clickAnywhereInTheFrameFocuses(data) {
        const bar = createTemporaryObject(barComponent, testCase);
        waitForRendering(bar);
        const frame = findChild(bar, "fieldFrame");
        const field = findChild(bar, "addEntryField");
        verify(!field.activeFocus);
        const at = (v, size) => v < 0 ? size + v : v < 1 ? v * size : v;
        mouseClick(frame, at(data.x, frame.width), at(data.y, frame.height));
        verify(field.activeFocus, "a click inside the drawn field focuses it");
    }

    function test_rowAnimatesWithTheHostnames() {
        ReduceMotion.enabled = false;
        const bar = testCase.makeBar();
        const area = findChild(bar, "chipArea");
        bar.text = "10.0.0.5 a.test";
        verify(area.shown < 1, "the row grows in with a spring");
        tryCompare(area, "shown", 1, 1000);

        const row = findChild(bar, "chipRow");
        const hostChip = row.itemAtIndex(1);
        bar.text = "10.0.0.6 a.test";
        row.forceLayout();
        compare(row.itemAtIndex(0).text, "10.0.0.6", "the address chip changes at once");
        compare(row.itemAtIndex(1), hostChip, "the hostname chip keeps its identity");
        compare(hostChip.opacity, 1, "a change of the address alone does not animate");

        bar.text = "10.0.0.6 a.test b.test";
        row.forceLayout();
        verify(row.itemAtIndex(2).opacity < 1, "a new hostname chip fades in");
        tryCompare(row.itemAtIndex(2), "opacity", 1, 1000);
    }

    function test_reduceMotionShowsTheRowAtOnce() {
        const bar = testCase.makeBar();
        const area = findChild(bar, "chipArea");
        bar.text = "myapp.test";
        compare(area.shown, 1);
        bar.text = "";
        compare(area.shown, 0);
        verify(!area.visible);
    }

    function test_focusFollowsTheField() {
        const bar = testCase.makeBar();
        verify(bar.inputFocused);
        bar.inputFocused = false;
        verify(!findChild(bar, "addEntryField").activeFocus, "clearing the binding takes the focus away");
        bar.inputFocused = true;
        verify(findChild(bar, "addEntryField").activeFocus);
    }
}
