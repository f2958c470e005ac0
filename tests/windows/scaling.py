#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window inside the screen, under Wine: a virtual desktop of 1920 x 1008 pixels
(a 1920 x 1080 screen less the task bar Windows 11 has at 150 %) at 144 dpi (LogPixels), so
150 %. At that scale the window, title bar included, is taller than the desktop.

- As Kestavo starts there, the whole window is on the desktop, with desktop left below it,
  and not much smaller than the desktop is high: the largest scale that fits.
- With the user's own QT_SCALE_FACTOR=1 (in the Windows environment), Kestavo keeps
  Windows' scale: the window runs off the bottom of the desktop, as it did for everyone
  before.

The window is measured in a screenshot of the virtual desktop, down the middle column: the
rows that are not the desktop's background.

Usage: scaling.py <Kestavo-<version>-win64.zip> [<screenshot.png>]
"""

import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Desktop  # noqa: E402
from smoke import Wine, geometry, unpacked, wait_for, window, x  # noqa: E402

DESKTOP = (1920, 1008)


def column(shot, at):
    """The colours of one column of a picture, top to bottom."""
    out = x("convert", shot, "-crop", f"1x{DESKTOP[1]}+{at}+0", "+repage", "txt:-")
    colours = {}
    for line in out.splitlines()[1:]:
        place, rest = line.split(":", 1)
        colours[int(place.split(",")[1])] = rest.split()[-1]
    return [colours[y] for y in range(len(colours))]


def window_rows(wine, program, cwd, work, name):
    """The first and last rows of the main window on the virtual desktop, and the
    screenshot they were read from."""
    process = wine.start("explorer", f"/desktop=kestavo,{DESKTOP[0]}x{DESKTOP[1]}", program,
                         cwd=cwd)
    shot = os.path.join(work, f"{name}.png")
    try:
        desktop = wait_for("the virtual desktop", lambda: window("^kestavo - Wine desktop$"))
        assert geometry(desktop)[2:] == DESKTOP, geometry(desktop)

        def drawn():
            x("import", "-window", desktop, shot)
            colours = column(shot, DESKTOP[0] // 2)
            background = column(shot, 2)[2]
            rows = [y for y, c in enumerate(colours) if c != background]
            return rows or None

        wait_for("the main window", drawn, process)
        time.sleep(4)  # its first frame, whole
        rows = drawn()
        return rows[0], rows[-1], shot
    finally:
        wine.stop()


def main():
    archive = os.path.abspath(sys.argv[1])
    picture = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    _, work, program = unpacked(archive, "scaling")
    current = os.path.join(work, "current")
    os.makedirs(current)
    wine = Wine(os.path.join(work, "wine"))
    wine.make()
    desktop = Desktop()
    try:
        # The display first: Wine's programs start on it, a registry edit too.
        desktop.start(screen="1920x1080x24", buses=False)
        assert wine.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", "144", "/f").returncode == 0
        wine.stop()

        top, bottom, shot = window_rows(wine, program, current, work, "fitted")
        height = bottom - top + 1
        seen = f"rows {top}..{bottom} ({height}) on a desktop of {DESKTOP[1]}: {shot}"
        assert top > 0 and bottom < DESKTOP[1] - 1, "not inside the desktop: " + seen
        assert height >= 0.97 * DESKTOP[1], "smaller than the largest that fits: " + seen
        print(f"ok: at 150 % the window fits the desktop: {seen}")
        if picture:
            shutil.copy(shot, picture)

        # The user's own factor wins: Windows' scale, and the window too tall.
        assert wine.run("reg", "add", r"HKCU\Environment", "/v", "QT_SCALE_FACTOR", "/t",
                        "REG_SZ", "/d", "1", "/f").returncode == 0
        wine.stop()
        top, bottom, shot = window_rows(wine, program, current, work, "users-own")
        seen = f"rows {top}..{bottom} on a desktop of {DESKTOP[1]}: {shot}"
        assert bottom == DESKTOP[1] - 1, "QT_SCALE_FACTOR=1 did not keep 150 %: " + seen
        print(f"ok: with QT_SCALE_FACTOR=1 it keeps 150 % and runs off the desktop: {seen}")
    finally:
        wine.stop()
        desktop.stop()
    print("PASS: the main window starts inside the screen at the largest scale that fits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
