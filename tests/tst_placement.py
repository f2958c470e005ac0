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

The window inside the screen: where the desktop's scale (Xft.dpi, with no QT_SCALE_FACTOR
of the user's) makes the window taller than the free area, it starts at the largest scale
that fits, and centred; where it fits, it keeps the size of that scale.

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
# name, the desktop's Xft.dpi, the free area, whether the window fits at that dpi's scale
SCALED_CASES = [
    ("150 %, fits the whole screen: its own size", 144, None, True),
    ("150 %, a panel of 80 at the bottom: scaled down to fit", 144, (0, 0, 1600, 920), False),
    ("200 %, a panel of 40 at the top: scaled down to fit", 192, (0, 40, 1600, 960), False),
    ("100 %, a small free area: fits, its own size", 96, (0, 0, 800, 700), True),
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


def set_dpi(dpi):
    x11("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
        f"Xft.dpi:\t{dpi}\n")


def start_window(executable, home, display, scale, area):
    """The main window's geometry with the given QT_SCALE_FACTOR (None: not set) and free
    area, and what the program wrote."""
    set_free_area(area)
    env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=home, LC_ALL="C.UTF-8")
    for unset in ("DISPLAY", "QT_QPA_PLATFORM", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR"):
        env.pop(unset, None)
    if scale is not None:
        env["QT_SCALE_FACTOR"] = str(scale)
    process = subprocess.Popen([executable, "-platform", "xcb", "-display", display], env=env,
                               cwd=home, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        geometry = window_geometry(process)
    finally:
        process.terminate()
        output = process.communicate(timeout=WAIT)[0].decode(errors="replace")
    return geometry, output


def check(executable, home, display, name, scale, area):
    (x, y, width, height), output = start_window(executable, home, display, scale, area)
    free = area or (0, 0, *SCREEN)
    seen = f"{name}: window at {x},{y} sized {width}x{height}, free area {free}\n{output}"
    # One pixel of the scaled window is `scale` pixels of the screen.
    assert expected_start(x, width, free[0], free[2], scale), seen
    assert expected_start(y, height, free[1], free[3], scale), seen
    print(f"ok: {name} ({x},{y} {width}x{height})")


def check_scaled(executable, home, display, name, dpi, area, fits):
    set_dpi(dpi)
    # The window at the desktop's own scale, as the user's QT_SCALE_FACTOR=1 keeps it.
    (_, _, own_width, own_height), _ = start_window(executable, home, display, 1, None)
    (x, y, width, height), output = start_window(executable, home, display, None, area)
    free = area or (0, 0, *SCREEN)
    seen = (f"{name}: window at {x},{y} sized {width}x{height} ({own_width}x{own_height} at "
            f"the desktop's scale), free area {free}\n{output}")
    if fits:
        assert (width, height) == (own_width, own_height), seen
    else:
        # Inside the free area, and not much smaller than it: the largest scale that fits,
        # within the room kept for the menu bar and the hundredths the scale is cut to.
        assert own_height > free[3] and free[3] * 0.96 <= height <= free[3], seen
        # Scaled as a whole: the same shape, to a pixel or two of rounding.
        assert abs(width / height - own_width / own_height) < 0.005, seen
    assert expected_start(x, width, free[0], free[2], 2), seen
    assert expected_start(y, height, free[1], free[3], 2), seen
    print(f"ok: {name} ({x},{y} {width}x{height}; {own_width}x{own_height} at its own scale)")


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
            for name, dpi, area, fits in SCALED_CASES:
                check_scaled(os.path.abspath(sys.argv[1]), home, display, name, dpi, area,
                             fits)
    finally:
        signal.alarm(0)
        desktop.stop()
    print("PASS: the main window opens centred, or with its top-left corner on the screen; "
          "where the desktop's scale is too large for the screen, at the largest that fits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
