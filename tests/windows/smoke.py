#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kestavo for Windows as a user gets it: the zip unpacked into a new folder and started
under Wine, in a new prefix that holds nothing of the build (no Qt, no MinGW runtime on its
path), so that a DLL missing from the folder shows; as a user, whom the read-only attribute
binds (scripts/wine.sh).

- `Kestavo.exe --version` answers with the version.
- The window comes up on a virtual display (the windows platform, Wine's Tahoma), and a
  screenshot of it is taken.
- Driven with real pointer clicks and key presses: the Settings window saves the weights
  into %APPDATA%\\Kestavo.ini; the report is appended to report.txt in the current folder,
  in Windows-1251 with CR LF; in pounds, an aircraft's file in a Cyrillic folder gets the
  ZFW as its empty weight and is left read-only, as `attrib` shows.
- The file dialogs are the system's (Wine's common item dialogs): a payload saved under a
  name typed without its extension gets ".ksv" from the dialog; saved again under that
  name, the dialog asks before it replaces the file; the open dialog refuses a file that
  is not there. Wine's dialog does not show the side bar's places (its
  IFileDialog::AddPlace is a stub), so these are checked in tst_mainwindow only.

Usage: smoke.py <Kestavo-<version>-win64.zip> [<screenshot.png>]
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import zipfile

sys.dont_write_bytecode = True  # no cache files in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
from desktop_session import Desktop  # noqa: E402

WAIT = 30  # seconds for any one thing to appear under Wine
AIRCRAFT = "Симуляторы/Tarrow Skies/SimObjects/Airplanes/Wide-Body"
CFG = b"[GENERAL]\r\natc_type=TEST\r\n[WEIGHT_AND_BALANCE]\r\nempty_weight=180779.000000\r\n"


WINE_SH = os.path.join(ROOT, "scripts/wine.sh")


class Wine:
    """The unpacked program's Wine (scripts/wine.sh, with nothing of the build on its path)
    in a prefix of its own."""

    def __init__(self, prefix):
        self.env = dict(os.environ, WINEPREFIX=prefix, LC_ALL="C.UTF-8")
        self.prefix = prefix

    def make(self):
        subprocess.run(["bash", WINE_SH, "--prefix"], env=self.env, check=True, timeout=300)

    def on_display(self):
        # The display started after the prefix was made: Wine's desktop, started with the
        # first program, shows its windows there.
        return dict(self.env, DISPLAY=os.environ["DISPLAY"])

    def run(self, *args, cwd=None):
        return subprocess.run(["bash", WINE_SH, *args], env=self.on_display(), cwd=cwd,
                              capture_output=True, timeout=WAIT * 2)

    def start(self, *args, cwd=None, log=None):
        return subprocess.Popen(["bash", WINE_SH, *args], env=self.on_display(), cwd=cwd,
                                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

    def stop(self):
        subprocess.run(["bash", WINE_SH, "--stop"], env=self.env, timeout=WAIT)

    def appdata(self):
        users = os.path.join(self.prefix, "drive_c/users")
        for user in os.listdir(users):
            roaming = os.path.join(users, user, "AppData/Roaming")
            if user != "Public" and os.path.isdir(roaming):
                return roaming
        raise AssertionError("the prefix has no user's AppData\\Roaming")


def windows_path(path):
    """A Linux path as the Windows program sees it (scripts/wine.sh knows the drive)."""
    return subprocess.run(["bash", WINE_SH, "--windows-path", path], check=True, timeout=WAIT,
                          capture_output=True, text=True).stdout.strip()


def wait_for(what, probe, process=None):
    end = time.monotonic() + WAIT
    while True:
        if process is not None and process.poll() is not None:
            raise AssertionError(f"Kestavo ended ({process.returncode}) waiting for {what}")
        found = probe()
        if found:
            return found
        if time.monotonic() > end:
            raise AssertionError(f"not seen within {WAIT} s: {what}")
        time.sleep(0.2)


def x(*args):
    return subprocess.run(args, check=True, timeout=WAIT, capture_output=True,
                          text=True).stdout


def window(name):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                         capture_output=True, text=True, timeout=WAIT).stdout.split()
    return out[0] if out else None


def geometry(wid):
    values = dict(line.split("=", 1) for line in
                  x("xdotool", "getwindowgeometry", "--shell", wid).split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


class Form:
    """A window of the program on the screen, its controls placed as its design places
    them: the content area is the bottom of the window (the title bar and the menu bar
    above it), with equal borders left, right and below."""

    def __init__(self, design, wid):
        self.boxes = {}
        root = ET.parse(os.path.join(ROOT, "resources", design)).getroot()
        top = root.find("widget")
        content = top.find("widget[@name='centralwidget']")
        if content is None:
            content = top
        size = (content.find("property[@name='minimumSize']/size")
                or top.find("property[@name='geometry']/rect"))
        self.width = int(size.find("width").text)
        self.height = int(size.find("height").text)
        self.walk(content, 0, 0)
        left, top_y, width, height = geometry(wid)
        border = (width - self.width) // 2
        self.origin = (left + border, top_y + height - border - self.height)

    def walk(self, parent, dx, dy):
        for child in parent.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            if rect is None:
                continue
            x0, y0, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            self.boxes[child.get("name")] = (dx + x0, dy + y0, w, h)
            self.walk(child, dx + x0, dy + y0)

    def click(self, name):
        x0, y0, w, h = self.boxes[name]
        x("xdotool", "mousemove", "--sync", str(self.origin[0] + x0 + w // 2),
          str(self.origin[1] + y0 + h // 2), "click", "1")
        time.sleep(0.5)


def focus(wid):
    # No window manager here: the X focus itself, which Wine follows.
    x("xdotool", "windowfocus", "--sync", wid)
    time.sleep(0.3)


def paste(text):
    """Puts `text` into the focused field as the user's paste does: key presses cannot
    type Cyrillic into Wine's windows, the clipboard carries it."""
    subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), check=True,
                   timeout=WAIT)
    key("ctrl+a", "ctrl+v")


def key(*keys):
    x("xdotool", "key", "--delay", "100", *keys)
    time.sleep(0.5)


def press_for_box(form, button):
    """Clicks the button and answers the message box that it brings. Without a window
    manager, Wine may take a click on a window it has just given the focus back to as the
    window's activation alone: the click is repeated while no box has come (a box, once
    there, keeps further clicks from the window, so no press counts twice)."""
    before = visible_windows()
    for attempt in range(3):
        form.click(button)
        end = time.monotonic() + 5
        while time.monotonic() < end and not (visible_windows() - before):
            time.sleep(0.2)
        if visible_windows() - before:
            break
    answer_box(before)


def answer_box(before):
    """Waits for a message box over the windows seen `before`, and presses its button."""
    boxes = wait_for("the message box", lambda: (visible_windows() - before) or None)
    wid = next(iter(boxes))
    focus(wid)
    key("Return")
    wait_for("the message box to go", lambda: window_gone(wid))


def open_dialog(*keys):
    """Opens a file dialog from the main window's menu by its keys; its window."""
    before = visible_windows()
    key(*keys)
    found = wait_for("the file dialog", lambda: (visible_windows() - before) or None)
    time.sleep(1)
    return next(iter(found))


def window_gone(wid):
    return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True).returncode != 0 \
        or wid not in subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                                     capture_output=True, text=True).stdout.split()


def visible_windows():
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                              capture_output=True, text=True).stdout.split())


def unpacked(archive, name):
    """The zip unpacked into a new folder `name` beside it: the version, the folder and the
    program in it."""
    version = re.search(r"Kestavo-(.+)-win64\.zip$", archive).group(1)
    work = os.path.join(os.path.dirname(archive), name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with zipfile.ZipFile(archive) as z:
        z.extractall(work)
    return version, work, os.path.join(work, f"Kestavo-{version}-win64", "Kestavo.exe")


def main():
    archive = os.path.abspath(sys.argv[1])
    shot = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    version, work, program = unpacked(archive, "smoke")
    wine = Wine(os.path.join(work, "wine"))
    wine.make()
    desktop = Desktop()
    process = None
    try:
        desktop.start(screen="1280x1024x24", buses=False)
        answer = wine.run(program, "--version")
        out = answer.stdout.decode(errors="replace")
        assert answer.returncode == 0 and out == f"Kestavo {version}\n", \
            f"--version: {answer.returncode} {out!r} {answer.stderr!r}"
        print(f"ok: Kestavo.exe --version says {out.strip()!r}")

        # The aircraft's file, in a Cyrillic folder on drive C: (code page 1252 cannot
        # spell it: only the wide calls reach it).
        aircraft = os.path.join(wine.prefix, "drive_c", AIRCRAFT)
        os.makedirs(aircraft)
        cfg = os.path.join(aircraft, "aircraft.cfg")
        with open(cfg, "wb") as f:
            f.write(CFG)
        cfg_windows = "C:\\" + AIRCRAFT.replace("/", "\\") + "\\aircraft.cfg"
        current = os.path.join(work, "current")
        os.makedirs(current)

        log = open(os.path.join(work, "kestavo.log"), "w+")
        process = wine.start(program, cwd=current, log=log)
        main_window = wait_for("the main window", lambda: window("^Kestavo "), process)
        time.sleep(3)  # the first frame
        form = Form("Unit1.ui", main_window)
        # A full cabin drawn at random, for the picture: the load sheet filled in.
        form.click("RadioFull")
        form.click("btnload")
        time.sleep(1)
        if shot:
            x("import", "-window", "root", "-crop",
              "{}x{}+{}+{}".format(*geometry(main_window)[2:], *geometry(main_window)[:2]),
              shot)
            print(f"ok: the window is up; screenshot {shot}")

        # The settings: the Settings menu, one kilogram more for a passenger, saved.
        key("alt+e")
        settings = wait_for("the Settings window", lambda: window("^Settings$"), process)
        focus(settings)
        key("Right", "Tab", "Tab", "Tab", "Tab")
        before = visible_windows()
        key("space")
        answer_box(before)  # "the settings are saved"
        ini = os.path.join(wine.appdata(), "Kestavo.ini")
        with open(ini, "rb") as f:
            assert b"person=81" in f.read(), "Kestavo.ini lacks person=81"
        print("ok: the Settings window saved person=81 to %APPDATA%\\Kestavo.ini")
        focus(settings)
        key("Tab", "Tab", "Tab", "space")  # its close button
        wait_for("the Settings window to close", lambda: window("^Settings$") is None)
        focus(main_window)

        # The report, confirmed by a box.
        press_for_box(form, "BtnReport")
        report = open(os.path.join(current, "report.txt"), "rb").read()
        assert report.startswith(b"\r\n\r\n") and "Всего пассажиров".encode("cp1251") \
            in report and b"\r\n" in report, f"report.txt: {report!r}"
        print("ok: report.txt appended, in Windows-1251 with CR LF")

        # The aircraft's file, in pounds.
        form.click("Radio_lbs")
        before = visible_windows()
        form.click("Btn_open")
        dialog = next(iter(wait_for("the open dialog",
                                    lambda: (visible_windows() - before) or None)))
        time.sleep(1)
        paste(cfg_windows)
        key("Return")
        wait_for("the open dialog to close", lambda: window_gone(dialog))
        # The save button comes on once the chosen path is stored in the settings, in
        # Windows' own form.
        chosen = "file=" + cfg_windows
        wait_for("the chosen path in Kestavo.ini",
                 lambda: chosen.encode() in open(ini, "rb").read(), process)
        time.sleep(1)
        focus(main_window)
        press_for_box(form, "BitBtn1")
        text = open(cfg, "rb").read()
        assert b"empty_weight=180779.000000" not in text and \
            re.search(rb"empty_weight=\d+\.000000\r\n", text), f"aircraft.cfg: {text!r}"
        attrib = wine.run("cmd", "/c", "attrib", cfg_windows).stdout.decode(errors="replace")
        assert re.match(r"^\s*A?\s*R\s", attrib.split("\n")[0][:12]) or " R " in attrib[:12], \
            f"attrib: {attrib!r}"
        print(f"ok: aircraft.cfg updated and read-only: {attrib.strip()}")

        # A payload through the system's save dialog: the default extension is its to add.
        payload = os.path.join(current, "load.ksv")
        focus(main_window)
        dialog = open_dialog("alt+p", "s")
        paste(windows_path(os.path.join(current, "load")))
        key("Return")
        wait_for("the save dialog to close", lambda: window_gone(dialog))
        wait_for("load.ksv", lambda: os.path.isfile(payload), process)
        print("ok: the save dialog added .ksv: load.ksv written")
        # Saved again under that name: the dialog asks first, and "Yes" replaces the file.
        os.truncate(payload, 0)
        focus(main_window)
        dialog = open_dialog("alt+p", "s")
        paste(windows_path(payload))
        before = visible_windows()
        key("Return")
        answer_box(before)  # "File already exists. Do you want to replace it?"
        wait_for("the save dialog to close", lambda: window_gone(dialog))
        wait_for("load.ksv written again",
                 lambda: b"[Pax]" in open(payload, "rb").read(), process)
        print("ok: the save dialog asked before it replaced load.ksv")
        # The open dialog takes only a file that is there.
        focus(main_window)
        dialog = open_dialog("alt+p", "o")
        paste(windows_path(os.path.join(current, "nothere.ksv")))
        before = visible_windows()
        key("Return")
        answer_box(before)  # "File does not exist"
        assert not window_gone(dialog), "the open dialog took a file that is not there"
        focus(dialog)
        key("Escape")
        wait_for("the open dialog to close", lambda: window_gone(dialog))
        print("ok: the open dialog refused a file that is not there")
    except BaseException:
        if os.environ.get("DISPLAY") and process is not None:
            subprocess.run(["import", "-window", "root", os.path.join(work, "failure.png")])
            sys.stderr.write(f"the screen at the failure: {work}/failure.png\n")
        if process is not None:
            log.seek(0)
            sys.stderr.write("--- Kestavo's output ---\n" + log.read())
        raise
    finally:
        if process is not None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        wine.stop()
        desktop.stop()
    print("PASS: Kestavo for Windows, unpacked and started under Wine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
