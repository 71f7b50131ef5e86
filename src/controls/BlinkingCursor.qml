// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A text field's cursor, for its cursorDelegate: it blinks at the desktop's rate while the field has the
// focus, and once the field has gone `blinkTimeout` milliseconds without a key, a click or a change, it
// stays shown without blinking (as GTK's cursor-blink-timeout has it), so that a focused field left alone
// draws no frames. The next key, click or change starts the blinking again.
Rectangle {
    id: cursor

    objectName: "blinkingCursor"
    required property TextInput input
    // GTK's default for cursor-blink-timeout.
    property int blinkTimeout: 10000
    // Qt 6.4 describes Qt.styleHints to the QML tools as a plain QObject; held untyped, its properties read.
    readonly property var styleHints: Qt.styleHints
    // The desktop's blink cycle in milliseconds, 0 for a steady cursor.
    readonly property int flashTime: cursor.styleHints.cursorFlashTime
    // Whether the blink is in its shown half; it stays so once the blinking has stopped.
    property bool lit: true
    readonly property bool blinking: blink.running

    // Shows the cursor and starts the blinking from the beginning.
    function restart() {
        cursor.lit = true;
        timeout.restart();
        if (blink.running)
            blink.restart();
    }

    width: cursor.input.cursorRectangle.width
    color: cursor.input.color
    visible: cursor.input.cursorVisible && cursor.lit

    Component.onCompleted: cursor.restart()

    Timer {
        id: blink

        interval: cursor.flashTime / 2
        repeat: true
        running: cursor.input.cursorVisible && timeout.running && blink.interval > 0
        onTriggered: cursor.lit = !cursor.lit
    }

    // Runs for `blinkTimeout` after the last input; the blink runs with it.
    Timer {
        id: timeout

        interval: cursor.blinkTimeout
        onTriggered: cursor.lit = true
    }

    Connections {
        target: cursor.input

        function onCursorVisibleChanged() {
            cursor.restart();
        }
        function onCursorPositionChanged() {
            cursor.restart();
        }
        function onTextChanged() {
            cursor.restart();
        }
        function onSelectedTextChanged() {
            cursor.restart();
        }
    }

    // Keys and presses that change nothing (a modifier, a click where the cursor stands) count as input too.
    Connections {
        target: cursor.input.Keys

        function onPressed() {
            cursor.restart();
        }
    }
    PointHandler {
        parent: cursor.input
        onActiveChanged: {
            if (active)
                cursor.restart();
        }
    }
}
