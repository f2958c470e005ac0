#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kestavo installed as Linux desktops expect it: the install tree and the Debian package
hold the program (with no RUNPATH) and its lowercase command, its picture library, a valid
menu entry, the theme's icons with the scalable one, valid AppStream data, the copyright,
changelog and manual page; lintian finds nothing wrong with the package; the menu entry's command then starts
the installed program, which finds its picture library.

Usage: tst_install.py <build folder> <cmake> <cpack>
"""

import configparser
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import run  # noqa: E402

APP_ID = "org.example.kestavo"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
DOCS = ("share/doc/kestavo/copyright", "share/doc/kestavo/changelog.gz",
        "share/man/man1/Kestavo.1.gz")
# The lowercase command and its manual page, beside the program's own.
LINKS = {"bin/kestavo": "Kestavo", "share/man/man1/kestavo.1.gz": "Kestavo.1.gz"}


def call(*args, timeout=300):
    done = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    assert done.returncode == 0, f"{' '.join(args)}: {done.stdout}{done.stderr}"
    return done.stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path}: not a PNG"
    return struct.unpack(">II", head[16:24])


def check_tree(usr):
    share = os.path.join(usr, "share")
    for path in ("bin/Kestavo", "share/kestavo/Kestavo.dll",
                 f"share/applications/{APP_ID}.desktop", f"share/metainfo/{APP_ID}.metainfo.xml",
                 *DOCS):
        assert os.path.isfile(os.path.join(usr, path)), f"not installed: {path}"
    for link, target in LINKS.items():
        path = os.path.join(usr, link)
        assert os.path.islink(path) and os.readlink(path) == target, f"{link} is no link to {target}"
    # The lowercase command is the program.
    version = call(os.path.join(usr, "bin", "kestavo"), "--version")
    assert version.startswith("Kestavo "), version
    # Its libraries are the system's; a RUNPATH would only widen the search.
    dynamic = call("readelf", "-d", os.path.join(usr, "bin", "Kestavo"))
    assert "RUNPATH" not in dynamic and "RPATH" not in dynamic, dynamic
    entry_path = os.path.join(share, "applications", f"{APP_ID}.desktop")
    call("desktop-file-validate", entry_path)
    call("appstreamcli", "validate", "--no-net", "--pedantic",
         os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml"))
    # The metadata and the menu entry it launches, checked together.
    call("appstreamcli", "validate-tree", "--no-net", os.path.dirname(usr))

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(entry_path, encoding="utf-8")
    entry = entry["Desktop Entry"]
    assert entry["Name"] == "Kestavo"
    icon = entry["Icon"]
    for size in ICON_SIZES:
        path = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", f"{icon}.png")
        assert os.path.isfile(path), f"no {size} px icon {icon}"
        assert png_size(path) == (size, size), f"{path} is {png_size(path)}"
    svg = os.path.join(share, "icons", "hicolor", "scalable", "apps", f"{icon}.svg")
    assert os.path.isfile(svg), f"no scalable icon {icon}"
    assert ElementTree.parse(svg).getroot().tag == "{http://www.w3.org/2000/svg}svg", svg
    command = shlex.split(entry["Exec"])
    bindir = os.path.join(usr, "bin")
    assert shutil.which(command[0], path=bindir), f"Exec {command[0]!r} is not the program"
    return command, bindir


def check_package(build, cpack, scratch):
    call(cpack, "-G", "DEB", "-B", scratch, "--config", os.path.join(build, "CPackConfig.cmake"))
    debs = [f for f in os.listdir(scratch) if f.endswith(".deb")]
    assert len(debs) == 1, f"packages made: {debs}"
    deb = os.path.join(scratch, debs[0])
    depends = [d.split()[0] for d in call("dpkg-deb", "-f", deb, "Depends").split(",")]
    # The linked libraries, found by dpkg-shlibdeps, and what Qt and the windows load by name.
    for needed in ("libqt6widgets6", "libjpeg62-turbo", "qt6-qpa-plugins", "fonts-liberation"):
        assert needed in depends, f"Depends lacks {needed}: {depends}"
    files, links = set(), {}
    for line in call("dpkg-deb", "-c", deb).splitlines():
        if " -> " in line:
            path, target = line.split(" -> ")
            links[path.split()[-1]] = target
        else:
            files.add(line.split()[-1])
    for path in ("./usr/bin/Kestavo", "./usr/share/kestavo/Kestavo.dll",
                 f"./usr/share/applications/{APP_ID}.desktop",
                 f"./usr/share/metainfo/{APP_ID}.metainfo.xml",
                 f"./usr/share/icons/hicolor/48x48/apps/{APP_ID}.png",
                 f"./usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                 *(f"./usr/{doc}" for doc in DOCS)):
        assert path in files, f"the package lacks {path}"
    for link, target in LINKS.items():
        assert links.get(f"./usr/{link}") == target, f"the package's links: {links}"
    # Debian's own checks of a package (copyright, changelog, manual page, section,
    # description...): no error and no warning.
    report = call("lintian", "--fail-on", "error,warning", "--no-tag-display-limit", deb,
                  timeout=240)
    assert not any(line[:2] in ("E:", "W:") for line in report.splitlines()), report


def started_with_its_picture(p):
    # A picture library that cannot be found shows its box before the main window.
    def box():
        return next((w for w in p.windows() if "Не удалось загрузить изображение" in p.texts(w)),
                    None)

    def first_window():
        main = p.main_window()
        return box() or (main if main and p.showing(main) else None)

    p.attach_app()
    window = p.wait_for("the first window", first_window)
    assert window.get_role_name() == "frame", f"first window: {p.texts(window)}"
    # Qt tells a picture area that shows a picture (an image) from an empty one (a label).
    p.wait_for("the cabin picture", lambda: p.find(window, "image"))


def main():
    build, cmake, cpack = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as scratch:
        usr = os.path.join(scratch, "root", "usr")
        call(cmake, "--install", build, "--prefix", usr)
        command, bindir = check_tree(usr)
        check_package(build, cpack, os.path.join(scratch, "package"))
        return run(command, started_with_its_picture,
                   "installed, packaged, and started by its menu entry", path=bindir)


if __name__ == "__main__":
    sys.exit(main())
