#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of KWin's whole workspace through org.kde.KWin.ScreenShot2 and writes it as raw BGRA pixels to
# the file given; prints "WIDTH HEIGHT". (ImageMagick turns it into a picture: convert -size WxH -depth 8 bgra:FILE.)
#
# Usage: kwin-screenshot.py RAW_FILE
import os
import sys
import threading

import dbus

raw_path = sys.argv[1]
bus = dbus.SessionBus()
screenshot = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
read_end, write_end = os.pipe()
chunks = []


def drain():
    while True:
        chunk = os.read(read_end, 1 << 20)
        if not chunk:
            break
        chunks.append(chunk)


# A daemon: should KWin never write or close its end, the script still ends, with a failure.
reader = threading.Thread(target=drain, daemon=True)
reader.start()
# KWin answers with the next frame it draws; a desktop with nothing moving may draw none for a while.
try:
    results = screenshot.CaptureWorkspace({"native-resolution": dbus.Boolean(False, variant_level=1)},
                                          dbus.types.UnixFd(write_end), timeout=5)
finally:
    os.close(write_end)
reader.join(10)
if reader.is_alive():
    sys.exit("KWin did not finish writing the screenshot")
os.close(read_end)
width, height, stride = int(results["width"]), int(results["height"]), int(results["stride"])
data = b"".join(chunks)
with open(raw_path, "wb") as raw:
    for row in range(height):
        raw.write(data[row * stride:row * stride + width * 4])
print(width, height)
