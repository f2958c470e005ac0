#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer under Wine (scripts/wine.sh), in a new prefix, silently (/S), as an
administrator deploys it:

- an older version installs into Program Files\\Kestavo, with a file the newer one no
  longer has;
- the newer installer finds it, runs its uninstaller first, and installs: the old file is
  gone, the program answers with its version, the Start menu has its entry, which starts
  the program in the user's Documents folder (not in its own, unwritable one), and the list
  of installed programs names it with its version, publisher and icon;
- the uninstaller removes everything it installed (the folder, the Start menu entry, the
  registry keys) and leaves the user's settings in %APPDATA%\\Kestavo.ini.

The older version is this build's folder packed again under another version with one more
file, so that the test needs no second build.

Usage: installer.py <build folder of the windows preset>
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestavo"
STALE = "kestavo-old-plugin.dll"
SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"


def shortcut(lnk):
    """A Windows shortcut's target (its link information's local base path) and its start
    folder (its working-directory string), read as the Shell Link binary format lays them
    out: a 76-byte header with the flags, the optional item-ID list and link information,
    then the counted strings in a fixed order."""
    data = open(lnk, "rb").read()
    assert struct.unpack_from("<I", data, 0)[0] == 0x4C, "not a shell link"
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & 0x02:  # HasLinkInfo
        size, header, info_flags = struct.unpack_from("<III", data, at)
        if info_flags & 0x01:  # VolumeIDAndLocalBasePath
            if header >= 0x24:  # the Unicode form is there too
                start = at + struct.unpack_from("<I", data, at + 0x1C)[0]
                end = start
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[start:end].decode("utf-16-le")
            else:
                start = at + struct.unpack_from("<I", data, at + 0x10)[0]
                target = data[start:data.index(b"\0", start)].decode("latin-1")
        at += size
    unicode = flags & 0x80
    strings = {}
    # NAME, RELATIVE_PATH, WORKING_DIR, COMMAND_LINE_ARGUMENTS, ICON_LOCATION
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "start"), (0x20, "args"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            # Wine counts the terminating null too, which the format leaves out.
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += 2 + count * width
    return target, strings.get("start", "")


def main():
    build = os.path.abspath(sys.argv[1])
    setup = next(f for f in os.listdir(build) if re.match(r"Kestavo-.+-win64-setup\.exe$", f))
    version = re.match(r"Kestavo-(.+)-win64-setup\.exe$", setup).group(1)
    work = os.path.join(build, "installer-test")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # The older installer: one more file, an older version.
    stale = os.path.join(work, "stale.cmake")
    with open(stale, "w") as f:
        f.write(f'file(WRITE "${{CMAKE_INSTALL_PREFIX}}/{STALE}" "old")\n')
    subprocess.run(["cpack", "-G", "NSIS", "-B", work, "-D", "CPACK_PACKAGE_VERSION=0.9",
                    "-D", "CPACK_PACKAGE_FILE_NAME=Kestavo-0.9-win64",
                    "-D", f"CPACK_INSTALL_SCRIPTS={stale}"],
                   cwd=build, check=True, capture_output=True, timeout=600)
    old_setup = os.path.join(work, "Kestavo-0.9-win64-setup.exe")
    assert os.path.isfile(old_setup), os.listdir(work)

    # scripts/wine.sh, with nothing of the build on the path, as a user.
    wine_sh = os.path.join(ROOT, "scripts/wine.sh")
    env = dict(os.environ, WINEPREFIX=os.path.join(work, "wine"))
    env.pop("DISPLAY", None)  # silent: no window may be needed

    def wine(*args):
        return subprocess.run(["bash", wine_sh, *args], env=env, capture_output=True,
                              timeout=300)

    def settle():
        # The installers and uninstallers start copies of themselves: wait for all.
        subprocess.run(["bash", wine_sh, "--wait"], env=env, timeout=300)

    def registry(value):
        out = wine("reg", "query", UNINSTALL_KEY, "/v", value).stdout.decode(errors="replace")
        found = re.search(value + r"\s+REG_\w+\s+(.*)", out)
        return found.group(1).strip() if found else None

    try:
        subprocess.run(["bash", wine_sh, "--prefix"], env=env, check=True, timeout=300)
        drive_c = os.path.join(env["WINEPREFIX"], "drive_c")
        folder = os.path.join(drive_c, "Program Files", "Kestavo")
        menu = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                            "Programs", "Kestavo", "Kestavo.lnk")

        assert wine(old_setup, "/S").returncode == 0, "the older installer failed"
        settle()
        assert os.path.isfile(os.path.join(folder, STALE)), "the older version's file"
        assert registry("DisplayVersion") == "0.9", registry("DisplayVersion")
        print("ok: the older version installed")

        assert wine(os.path.join(build, setup), "/S").returncode == 0, "the installer failed"
        settle()
        assert not os.path.exists(os.path.join(folder, STALE)), "a stale file stayed behind"
        answer = wine(r"C:\Program Files\Kestavo\Kestavo.exe", "--version")
        assert answer.stdout.decode() == f"Kestavo {version}\n", answer
        assert os.path.isfile(menu), "no Start menu entry"
        target, start = shortcut(menu)
        assert target.lower() == r"c:\program files\kestavo\kestavo.exe", target
        # It starts in the user's Documents folder, where the report can be written, not
        # in the program's folder (the installer ran as an administrator: the entry is in
        # every user's Start menu, the folder is the installing user's).
        documents = wine("reg", "query", SHELL_FOLDERS, "/v", "Personal").stdout.decode(
            errors="replace")
        documents = re.search(r"Personal\s+REG_\w+\s+(.*)", documents).group(1).strip()
        assert start.lower() == documents.lower(), (start, documents)
        assert os.path.isdir(os.path.join(drive_c, *start.split("\\")[1:])), start
        print(f"ok: the Start menu entry starts {target} in {start}")
        listed = {v: registry(v) for v in ("DisplayName", "DisplayVersion", "Publisher",
                                           "DisplayIcon", "UninstallString")}
        assert listed["DisplayName"] == "Kestavo" and listed["DisplayVersion"] == version \
            and listed["Publisher"] == "the Kestavo developers" \
            and listed["DisplayIcon"].endswith(r"\Kestavo.exe"), listed
        print(f"ok: upgraded to {version}, no stale file; listed as {listed}")

        # The user's own files, which the uninstaller must leave.
        roaming = wine("cmd", "/c", "echo", "%APPDATA%").stdout.decode().strip()
        roaming = os.path.join(drive_c, *roaming.split("\\")[1:])
        os.makedirs(roaming, exist_ok=True)
        settings = os.path.join(roaming, "Kestavo.ini")
        with open(settings, "wb") as f:
            f.write(b"[Settings]\r\nperson=81\r\nbag=20\r\n")

        assert wine(r"C:\Program Files\Kestavo\Uninstall.exe", "/S").returncode == 0
        settle()
        assert not os.path.exists(folder), f"left after uninstalling: {os.listdir(folder)}"
        assert not os.path.exists(os.path.dirname(menu)), "the Start menu entry stayed"
        assert registry("DisplayName") is None, "still listed as installed"
        with open(settings, "rb") as f:
            assert f.read() == b"[Settings]\r\nperson=81\r\nbag=20\r\n"
        print("ok: uninstalled without a trace; the user's Kestavo.ini stays")
    finally:
        subprocess.run(["bash", wine_sh, "--stop"], env=env, timeout=60)
    print("PASS: the installer installs, upgrades and uninstalls")
    return 0


if __name__ == "__main__":
    sys.exit(main())
