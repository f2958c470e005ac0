#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The aircraft's file found as a Linux user finds it: a home with a simulator under Wine,
one under Steam's Proton (reached through the ~/.steam/steam link), one of a Windows Steam
client inside the Wine prefix and one that keeps its aircraft in an Aircraft folder; the
real program started by its lowercase command, and its real open dialog driven with real
key presses and pointer clicks through the X server. The side bar offers the simulators by
name; in the aircraft's folder, where the *.ksv filter lists nothing, the typed name
aircraft.cfg enables Open and Enter takes it. The settings file keeps its name, Kestavo.ini.

Usage: tst_simulator_dialog.py <the Kestavo executable>
"""

import configparser
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import WAIT, run  # noqa: E402

AIRCRAFT = "SimObjects/Airplanes/Corvale Wide-Body"
WINE_SIM = ".wine/drive_c/Program Files/Velmora/Velmora Flight"
PROTON_SIM = ".steam/debian-installation/steamapps/compatdata/2760/pfx/drive_c/Tarrow Skies"
PREFIX_STEAM_SIM = ".wine/drive_c/Program Files (x86)/Steam/steamapps/common/Orvent Flight"
AIRCRAFT_STYLE_SIM = ".wine/drive_c/Brisk Wings/Aircraft/Corvale Wide-Body"


def make_home(home):
    for sim in (WINE_SIM, PROTON_SIM, PREFIX_STEAM_SIM):
        folder = os.path.join(home, sim, AIRCRAFT)
        os.makedirs(folder)
        with open(os.path.join(folder, "aircraft.cfg"), "wb") as f:
            f.write(b"[WEIGHT_AND_BALANCE]\r\nempty_weight=180779.000000\r\n")
    os.makedirs(os.path.join(home, AIRCRAFT_STYLE_SIM))
    open(os.path.join(home, AIRCRAFT_STYLE_SIM, "aircraft.cfg"), "wb").close()
    # What Windows and Wine put beside a simulator: not simulators, nor ways out.
    os.makedirs(os.path.join(home, ".wine/drive_c/windows/system32"))
    os.makedirs(os.path.join(home, ".wine/dosdevices"))
    os.symlink("/", os.path.join(home, ".wine/dosdevices/z:"))
    os.symlink("debian-installation", os.path.join(home, ".steam/steam"))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=WAIT, capture_output=True)


def click(p, node):
    """A real pointer click in the middle of `node`."""
    box = p.a.Component.get_extents(node, p.a.CoordType.SCREEN)
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
            "click", "1")


def enabled(p, node):
    return node.get_state_set().contains(p.a.StateType.ENABLED)


def check_with(fake_home):
    def check(p):
        main = p.attach()
        # Pounds first: choosing the file then enables the save button.
        p.act(p.find(main, "radio button", "Lbs"), "Toggle", "Press")
        p.wait_for("pounds", lambda: p.checked(p.find(main, "radio button", "Lbs")))
        p.act(p.find(main, "push button", "Открыть AirCraft.cfg"), "Press", "Toggle")
        dialog = p.wait_for("the open dialog", lambda: p.window("Open"))
        name = p.find(dialog, "text", "File name:")
        open_button = p.find(dialog, "push button", "Open")
        p.wait_for("the file name field focused", lambda: p.focused(name))

        side_bar = p.find(dialog, "list", "Sidebar")
        offered = [n.get_name() for n in p.walk(side_bar) if n.get_role_name() == "list item"]
        for simulator in ("Velmora Flight", "Tarrow Skies", "Orvent Flight", "Brisk Wings"):
            assert simulator in offered, f"the side bar offers {offered}"

        # The Proton simulator, picked in the side bar; then, in the file name field
        # (Alt+N), into the aircraft's folder.
        click(p, p.find(side_bar, "list item", "Tarrow Skies"))
        look_in = os.path.join(fake_home, PROTON_SIM)
        p.wait_for("the simulator's folder shown", lambda: p.find(dialog, "combo box", look_in))
        xdotool("key", "alt+n")
        p.wait_for("the file name field focused", lambda: p.focused(name))
        xdotool("type", "--delay", "20", AIRCRAFT + "/")
        xdotool("key", "Return")
        folder = os.path.join(look_in, AIRCRAFT)
        p.wait_for("the aircraft's folder shown", lambda: p.find(dialog, "combo box", folder))
        assert not enabled(p, open_button), "Open is enabled with no name typed"

        # The filter lists no aircraft.cfg; its typed name enables Open all the same.
        xdotool("type", "--delay", "20", "aircraft.cfg")
        p.wait_for("Open enabled by the typed name", lambda: enabled(p, open_button))
        xdotool("key", "Return")
        p.wait_for("the dialog closed", lambda: not p.showing(dialog))

        save = p.find(main, "push button", "Сохранить AirCraft.cfg")
        p.wait_for("the save button enabled", lambda: enabled(p, save))
        # The settings file is named after the program, not after the command that
        # started it.
        settings = configparser.ConfigParser(interpolation=None)
        assert settings.read(os.path.join(p.home, "Kestavo.ini"), encoding="utf-8")
        assert settings["Directory"]["file"] == os.path.join(folder, "aircraft.cfg")
        assert not os.path.exists(os.path.join(p.home, "kestavo.ini"))

    return check


def main():
    executable = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as bindir:
        home = os.path.realpath(home)
        make_home(home)
        # The command as the package installs it: a lowercase link to the program.
        os.symlink(executable, os.path.join(bindir, "kestavo"))
        return run(["kestavo"], check_with(home),
                   "the open dialog leads to the simulators' aircraft", path=bindir,
                   environment={"HOME": home})


if __name__ == "__main__":
    sys.exit(main())
