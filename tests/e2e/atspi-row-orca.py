#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads Orca's debug file from the run of tests/e2e/atspi-row: Orca must have spoken the search count
# and the error banner's message as they appeared, though neither had the focus. Orca's own words around
# them (role names, punctuation) are its own and left unchecked. Exits 0 when it spoke both, 1 when not.
#
#   atspi-row-orca.py ORCA-DEBUG-FILE
import re
import sys
import time

SPOKEN = {
    "the search count": "10 of 33",
    "the error banner": "Could not read /etc/hosts",
}


def missing_from(spoken):
    return [what for what, text in SPOKEN.items() if not any(text in line for line in spoken)]


def main():
    # Orca may still be working through the last events: the file is read again for a while.
    end = time.time() + 10
    while True:
        with open(sys.argv[1], errors="replace") as debug:
            spoken = re.findall(r"SPEECH OUTPUT: '(.*)'", debug.read())
        missing = missing_from(spoken)
        if not missing or time.time() > end:
            break
        time.sleep(0.5)
    for what, text in SPOKEN.items():
        print("%s: Orca speaks %s (%r)" % ("FAIL" if what in missing else "ok", what, text))
    if missing:
        print("Orca spoke: %s" % spoken[-20:])
        return 1
    return 0


sys.exit(main())
