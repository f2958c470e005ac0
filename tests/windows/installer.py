#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer under Wine (scripts/wine.sh), in a new prefix, silently (/S), as an
administrator deploys it:

- an older version installs into Program Files\\Kestavo, with a file the newer one no
  longer has;
- the newer installer finds it, runs its uninstaller first, and installs: the old file is
  gone, the program answers with its version, the Start menu has its entry, and the list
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
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestavo"
STALE = "kestavo-old-plugin.dll"


def shortcut_target(lnk):
    """The program a Windows shortcut starts: its link information's local base path."""
    data = open(lnk, "rb").read()
    found = re.search(rb"[A-Za-z]:\\[^\x00]*?\.exe", data)
    return found.group(0).decode("latin-1") if found else ""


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
        target = shortcut_target(menu)
        assert target.lower() == r"c:\program files\kestavo\kestavo.exe", target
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
