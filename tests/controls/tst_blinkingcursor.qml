// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Vandrell.Controls

TestCase {
    id: testCase

    name: "BlinkingCursor"
    width: 240
    height: 80
    visible: true
    when: windowShown

    // Short, so that the tests need not wait for the desktop's timeout.
    readonly property int blinkTimeout: 600

    Component {
        id: fieldComponent

        TextInput {
            id: field

            width: 200
            height: 24
            font.pixelSize: 14
            text: "myapp.test"
            Keys.onPressed: event => {
                if (event.key === Qt.Key_F2)
                    event.accepted = true;
            }
            cursorDelegate: BlinkingCursor {
                input: field
                blinkTimeout: testCase.blinkTimeout
            }
        }
    }

    // A focused field whose cursor has stopped blinking.
    function restingField() {
        const field = createTemporaryObject(fieldComponent, testCase);
        field.forceActiveFocus();
        tryVerify(() => field.activeFocus, 1000, "the field must take the keyboard focus");
        const cursor = findChild(field, "blinkingCursor");
        verify(cursor !== null, "the field has no blinking cursor");
        verify(cursor.blinking, "the cursor must blink once the field has the focus");
        tryVerify(() => !cursor.blinking, testCase.blinkTimeout * 3, "the cursor must stop blinking");
        return field;
    }

    function test_blinksThenStaysShown() {
        const field = createTemporaryObject(fieldComponent, testCase);
        field.forceActiveFocus();
        const cursor = findChild(field, "blinkingCursor");
        verify(cursor.blinking);
        tryVerify(() => !cursor.visible, cursor.flashTime * 2, "the blink must hide the cursor");
        tryVerify(() => cursor.visible, cursor.flashTime * 2, "the blink must show the cursor again");
        tryVerify(() => !cursor.blinking, testCase.blinkTimeout * 3, "the cursor must stop blinking");
        verify(cursor.visible, "a cursor that stopped blinking stays shown");
        wait(cursor.flashTime);
        verify(cursor.visible, "a cursor that stopped blinking stays shown");
    }

    function test_noCursorWithoutFocus() {
        const field = restingField();
        const cursor = findChild(field, "blinkingCursor");
        field.focus = false;
        tryVerify(() => !field.activeFocus);
        verify(!cursor.visible);
        verify(!cursor.blinking);
    }

    function test_inputStartsTheBlinkAgain_data() {
        return [
            { tag: "a character typed", key: Qt.Key_A },
            { tag: "Backspace", key: Qt.Key_Backspace },
            { tag: "an arrow", key: Qt.Key_Left },
            { tag: "a modifier alone", key: Qt.Key_Shift },
            { tag: "a key the field takes for something else", key: Qt.Key_F2 },
            { tag: "a click where the cursor stands", click: true },
            { tag: "the focus given back", refocus: true }
        ];
    }
    function test_inputStartsTheBlinkAgain(data) {
        const field = restingField();
        const cursor = findChild(field, "blinkingCursor");
        if (data.click) {
            const at = field.positionToRectangle(field.cursorPosition);
            mouseClick(field, at.x + 1, at.y + at.height / 2);
            compare(field.cursorPosition, field.text.length, "the click must leave the cursor where it stood");
        } else if (data.refocus) {
            field.focus = false;
            field.forceActiveFocus();
        } else {
            keyClick(data.key);
        }
        verify(cursor.blinking, "the cursor must blink again");
        verify(cursor.visible, "the cursor must show at once");
        tryVerify(() => !cursor.blinking, testCase.blinkTimeout * 3, "the cursor must stop blinking again");
    }
}
