#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the main window opens: centred on the screen's free area where it fits; where it
does not (a scale factor too large for the screen), its top-left corner on that area, so
that its title bar and menu stay within reach.

The real program on a virtual X display of 1600 x 1000 pixels without a window manager
(which might move a window back onto the screen itself, hiding the fault). A panel is
played by the root window's _NET_WORKAREA, where Qt reads the free area. The program is
started with Qt's own -platform and -display options and no $DISPLAY, which shows that
they still reach Qt.

Usage: tst_placement.py <the Kestavo executable>
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import WAIT, Desktop, Timeout  # noqa: E402

SCREEN = (1600, 1000)
# name, QT_SCALE_FACTOR, the free area (x, y, width, height), None for the whole screen
CASES = [
    ("fits at 1x: centred", 1, None),
    ("too high at 2x: top on the screen, centred across", 2, None),
    ("too high at 2x, a panel at the top: just below it", 2, (0, 40, 1600, 960)),
    ("too wide and high at 4x, a panel on the left: just beside it", 4, (64, 0, 1536, 1000)),
]


def x11(*args):
    return subprocess.run(args, check=True, timeout=WAIT, capture_output=True,
                          text=True).stdout


def set_free_area(area):
    if area:
        x11("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
            ", ".join(map(str, area)))
    elif "_NET_WORKAREA(" in x11("xprop", "-root"):
        x11("xprop", "-root", "-remove", "_NET_WORKAREA")


def window_geometry(process):
    """The main window's position and size on the display, once it is shown."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        if process.poll() is not None:
            raise AssertionError(f"Kestavo ended ({process.returncode}) before its window")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kestavo"],
                               capture_output=True, text=True, timeout=WAIT).stdout.split()
        if found:
            shell = x11("xdotool", "getwindowgeometry", "--shell", found[0])
            g = dict(line.split("=") for line in shell.split())
            return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        time.sleep(0.05)
    raise AssertionError(f"no window within {WAIT} s")


def expected_start(start, size, free_start, free_size, slack):
    """Centred where the window fits across `free_size`, else at the free area's start."""
    if size <= free_size:
        centred = free_start + (free_size - size) / 2
        return abs(start - centred) <= slack
    return start == free_start


def check(executable, home, display, name, scale, area):
    set_free_area(area)
    env = dict(os.environ, QT_SCALE_FACTOR=str(scale), XDG_CONFIG_HOME=home,
               XDG_RUNTIME_DIR=home, LC_ALL="C.UTF-8")
    for unset in ("DISPLAY", "QT_QPA_PLATFORM", "QT_SCREEN_SCALE_FACTORS"):
        env.pop(unset, None)
    process = subprocess.Popen([executable, "-platform", "xcb", "-display", display], env=env,
                               cwd=home, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        x, y, width, height = window_geometry(process)
    finally:
        process.terminate()
        output = process.communicate(timeout=WAIT)[0].decode(errors="replace")
    free = area or (0, 0, *SCREEN)
    seen = f"{name}: window at {x},{y} sized {width}x{height}, free area {free}\n{output}"
    # One pixel of the scaled window is `scale` pixels of the screen.
    assert expected_start(x, width, free[0], free[2], scale), seen
    assert expected_start(y, height, free[1], free[3], scale), seen
    print(f"ok: {name} ({x},{y} {width}x{height})")


def main():
    def give_up(*_):
        raise Timeout("gave up after 100 s")

    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(100)
    desktop = Desktop()
    try:
        desktop.start(screen=f"{SCREEN[0]}x{SCREEN[1]}x24", buses=False)
        display = os.environ["DISPLAY"]
        with tempfile.TemporaryDirectory() as home:
            os.chmod(home, 0o700)  # a runtime folder Qt accepts
            for name, scale, area in CASES:
                check(os.path.abspath(sys.argv[1]), home, display, name, scale, area)
    finally:
        signal.alarm(0)
        desktop.stop()
    print("PASS: the main window opens centred, or with its top-left corner on the screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
