#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kestavo as a screen reader meets it: the real program on a virtual X display, read and
driven over the desktop's accessibility bus (AT-SPI) alone: fields found by their spoken
names and read, controls acted on, keys pressed.

Usage: tst_atspi.py <the Kestavo executable>
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import KEY_RETURN, KEY_RIGHT, KEY_TAB, WAIT, run  # noqa: E402

CONTROL_ROLES = ("push button", "radio button", "check box", "text", "scroll bar", "menu item")


def first_view(p, main):
    # The load sheet's fields, found by what a screen reader says for them.
    p.expect_fields(main, {"ZFW": "82000", "Взлетный вес": "82000",
                           "Максимальный взлётный вес": "185300", "Первый класс": "0",
                           "Топливо": "0", "Всего пассажиров": "0"})
    unnamed = [n.get_role_name() for n in p.walk(main)
               if n.get_role_name() in CONTROL_ROLES and not n.get_name().strip()]
    assert not unnamed, f"controls without a name: {unnamed}"
    # The program's option buttons are radio buttons to the user, not check boxes.
    boxes = [n.get_name() for n in p.walk(main) if n.get_role_name() == "check box"]
    assert not boxes, f"announced as check boxes: {boxes}"
    kg = p.find(main, "radio button", "Кг")
    assert kg is not None and p.checked(kg), "the kilogram button is not a checked radio"
    for name in ("Первый класс", "Эконом класс", "Топливо", "Груз", "Багаж пассажирский"):
        assert p.find(main, "scroll bar", name) is not None, f"no slider named {name!r}"


def act_as_the_user_does(p, main):
    # A slider set from the bus runs the program's handlers like a drag.
    p.find(main, "scroll bar", "Эконом класс").set_current_value(10)
    p.expect_fields(main, {"Эконом класс": "10", "Всего пассажиров": "10",
                           "Вес пассажиров": "800", "ZFW": "82800"})
    # So does a radio button's action: the unit switch converts the whole sheet.
    p.act(p.find(main, "radio button", "Lbs"), "Toggle", "Press")
    p.expect_fields(main, {"Вес пассажиров": "1760", "ZFW": "181760"})
    assert p.checked(p.find(main, "radio button", "Lbs"))
    assert not p.checked(p.find(main, "radio button", "Кг"))
    assert p.find(main, "panel", "Итоги расчета в фунтах") is not None


def language_renames_controls(p, main):
    p.act(p.find(main, "menu item", "English"), "Press", "Toggle")
    p.expect_fields(main, {"TOW": "181760", "ZFW": "181760", "Economy Class": "10",
                           "Passangers Weight": "1760", "Fuel": "0"})
    slider = p.wait_for("the economy slider's English name",
                        lambda: p.find(main, "scroll bar", "Economy Class"))
    assert slider.get_current_value() == 10
    assert p.find(main, "radio button", "Three-class cabin") is not None


def settings_from_the_keyboard(p, main):
    p.act(p.find(main, "menu item", "Settings"), "Press", "Toggle")
    settings = p.wait_for("the Settings window", lambda: p.window("Settings"))
    p.expect_fields(settings, {"One passanger weight, Kg": "80",
                               "One passanger weight, Lbs": "176",
                               "Luggage for one passanger, Kg": "20",
                               "Luggage for one passanger, Lbs": "44"})
    # The first tab stop, the passenger slider, has the keyboard; an arrow moves it.
    person = p.find(settings, "scroll bar", "One passanger weight")
    p.wait_for("the passenger slider focused", lambda: p.focused(person))
    p.key(KEY_RIGHT)
    p.expect_fields(settings, {"One passanger weight, Kg": "81",
                               "One passanger weight, Lbs": "178"})
    # Tab walks on to the save button; Enter presses it.
    for _ in range(4):
        p.key(KEY_TAB)
    save = p.find(settings, "push button", "Save weights")
    p.wait_for("the save button focused", lambda: p.focused(save))
    p.key(KEY_RETURN)

    def box():
        return next((w for w in p.windows() if "The Settings are saved" in p.texts(w)), None)

    p.wait_for("the confirmation box", box)
    with open(os.path.join(p.home, "Kestavo.ini"), encoding="latin-1") as f:
        stored = f.read()
    assert "person=81" in stored, f"the settings file holds {stored!r}"
    p.key(KEY_RETURN)  # the box's OK
    p.wait_for("the confirmation box closed", lambda: box() is None)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, timeout=WAIT, capture_output=True,
                          text=True).stdout


def keypad_enter_presses_the_default_button(p, main):
    # With a fullness level chosen, the main window's default button draws a random load.
    p.act(p.find(main, "radio button", "Full Load"), "Toggle", "Press")
    zfw = p.field(main, "ZFW")
    # The keyboard back to the main window, on a field: no button of its own takes Enter.
    window = xdotool("search", "--onlyvisible", "--name", "^Kestavo").split()[0]
    xdotool("windowfocus", "--sync", window)
    field = p.find(main, "text", "ZFW")
    p.a.Component.grab_focus(field)
    p.wait_for("the ZFW field focused", lambda: p.focused(field))
    # A real key press through the X server: the keypad's Enter, as a keyboard sends it.
    xdotool("key", "KP_Enter")
    p.wait_for("a random load drawn", lambda: p.field(main, "ZFW") not in (zfw, None))


def check(p):
    main = p.attach()
    first_view(p, main)
    act_as_the_user_does(p, main)
    language_renames_controls(p, main)
    settings_from_the_keyboard(p, main)
    keypad_enter_presses_the_default_button(p, main)


if __name__ == "__main__":
    sys.exit(run([os.path.abspath(sys.argv[1])], check,
                 "the windows read and work over the accessibility bus"))
