# SPDX-License-Identifier: GPL-3.0-or-later
# Imported by the Orca that tests/e2e/atspi-row starts (on its PYTHONPATH only): Orca writes its debug file
# through a buffer that it empties only when it ends, which it may take long to do; written line by line,
# the file tells what Orca spoke while it still runs.
import builtins
import os

_open = builtins.open
_debug_file = os.environ.get("VANDRELL_ORCA_DEBUG_FILE")


def _open_debug_file_line_by_line(file, mode="r", *args, **kwargs):
    if _debug_file and file == _debug_file and "w" in mode:
        return _open(file, mode, 1)
    return _open(file, mode, *args, **kwargs)


builtins.open = _open_debug_file_line_by_line
