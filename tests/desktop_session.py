# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop of our own for the tests that run the real program: a virtual X display, a
session bus and the accessibility bus (AT-SPI) behind it, and the means to find, read and
drive the program's windows over that bus, as a screen reader does.

Needs no running desktop. run() answers 77 (skipped) only when the accessibility bus
cannot be started; every wait is bounded, and a whole run gives up after `deadline`
seconds.
"""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 15  # seconds for any one thing to appear

# X keysyms of the keys the tests press.
KEY_RIGHT, KEY_TAB, KEY_RETURN = 0xFF53, 0xFF09, 0xFF0D


class Skip(Exception):
    pass


class Timeout(Exception):
    pass


def read_line(fd, timeout, what):
    """One line from a child's descriptor, or Skip after `timeout` seconds."""
    data = b""
    end = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Skip(f"{what} did not answer in {timeout} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise Skip(f"{what} ended before answering")
        data += chunk
    return data.decode().strip()


class Desktop:
    """The display and the buses, each child in a process group of its own."""

    def __init__(self):
        self.children = []
        self.runtime = None

    def spawn(self, args, **kw):
        p = subprocess.Popen(args, start_new_session=True, **kw)
        self.children.append(p)
        return p

    def start(self, screen="1280x1024x24", buses=True):
        """The display (`screen`: width x height x depth), and with `buses` the session and
        accessibility buses behind it."""
        r, w = os.pipe()
        xlog = tempfile.TemporaryFile()
        try:
            # No reset when a client leaves: the bus launcher's short visit would otherwise
            # close the display under the program starting right after it.
            xvfb = self.spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", screen,
                               "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                              stdout=subprocess.DEVNULL, stderr=xlog)
        finally:
            os.close(w)
        try:
            display = read_line(r, WAIT, "Xvfb")
        except Skip as e:
            raise RuntimeError(str(e))  # no display is a failure, not a skip
        finally:
            os.close(r)
        time.sleep(0.2)
        if xvfb.poll() is not None:
            xlog.seek(0)
            raise RuntimeError(f"Xvfb ended at once: {xlog.read().decode(errors='replace')}")
        os.environ["DISPLAY"] = ":" + display
        if not buses:
            return

        # The buses keep their sockets in the runtime folder: one of our own.
        self.runtime = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        os.environ["XDG_RUNTIME_DIR"] = self.runtime.name
        try:
            bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        except OSError as e:
            raise Skip(f"no session bus: {e}")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout.fileno(), WAIT,
                                                           "dbus-daemon")

        # The accessibility bus is started on demand by the session bus.
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
        try:
            conn = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            reply = conn.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                   "GetAddress", None, GLib.VariantType("(s)"),
                                   Gio.DBusCallFlags.NONE, WAIT * 1000, None)
            if not reply.unpack()[0]:
                raise Skip("the accessibility bus has no address")
        except GLib.Error as e:
            raise Skip(f"the accessibility bus did not start: {e.message}")

    def stop(self):
        for p in reversed(self.children):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in self.children:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        if self.runtime:
            self.runtime.cleanup()


class Program:
    """One run of the program, seen over the accessibility bus."""

    def __init__(self, atspi, process, home):
        self.a = atspi
        self.process = process
        self.home = home
        self.app = None

    def attach(self):
        """Waits for the program and its main window on the bus; returns the window."""
        self.attach_app()
        return self.wait_for("the main window", self.main_window)

    def attach_app(self):
        def find_app():
            desktop = self.a.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_name() == "Kestavo" and app.get_child_count():
                    return app
            return None

        self.app = self.wait_for("Kestavo on the accessibility bus", find_app)
        # Read every name and value afresh: they change under a cached picture.
        self.app.set_cache_mask(self.a.Cache.NONE)

    def windows(self):
        return [w for w in (self.app.get_child_at_index(i)
                            for i in range(self.app.get_child_count())) if w is not None]

    def main_window(self):
        return next((w for w in self.windows() if w.get_role_name() == "frame"
                     and w.get_name().startswith("Kestavo")), None)

    def window(self, name):
        return next((w for w in self.windows() if w.get_name() == name), None)

    def walk(self, node):
        yield node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield from self.walk(child)

    def find(self, root, role, name=None):
        for node in self.walk(root):
            if node.get_role_name() == role and (name is None or node.get_name() == name):
                return node
        return None

    def wait_for(self, what, probe):
        end = time.monotonic() + WAIT
        while True:
            if self.process.poll() is not None:
                raise AssertionError(f"Kestavo ended ({self.process.returncode}) "
                                     f"while waiting for {what}")
            try:
                found = probe()
            except Exception:  # a window being built answers with errors for a moment
                found = None
            if found:
                return found
            if time.monotonic() > end:
                raise AssertionError(f"not seen within {WAIT} s: {what}")
            time.sleep(0.05)

    def field(self, root, name):
        node = self.find(root, "text", name)
        return node.get_text(0, -1) if node is not None else None

    def expect_fields(self, root, expected):
        def probe():
            return all(self.field(root, n) == v for n, v in expected.items())
        try:
            self.wait_for(f"fields {expected}", probe)
        except AssertionError:
            seen = {n: self.field(root, n) for n in expected}
            raise AssertionError(f"fields: expected {expected}, seen {seen}")

    def texts(self, root):
        return [n.get_name() for n in self.walk(root) if n.get_name()]

    def checked(self, node):
        return node.get_state_set().contains(self.a.StateType.CHECKED)

    def showing(self, node):
        return node.get_state_set().contains(self.a.StateType.SHOWING)

    def focused(self, node):
        return node.get_state_set().contains(self.a.StateType.FOCUSED)

    def act(self, node, *names):
        for i in range(node.get_n_actions()):
            if self.a.Action.get_action_name(node, i) in names:
                node.do_action(i)
                return
        raise AssertionError(f"{node.get_name()!r} offers no action {names}")

    def key(self, keysym):
        self.a.generate_keyboard_event(keysym, None, self.a.KeySynthType.SYM)


def run(command, check, what, deadline=100, path=None, environment=None):
    """Runs `command` (the program and its arguments; `path` is put before PATH to find it,
    `environment` adds to its own) in a fresh config and working folder on a desktop of its
    own, and calls check(Program). Returns the exit code for ctest: 0, 1 (failed) or
    SKIP."""

    def give_up(*_):
        raise Timeout(f"gave up after {deadline} s")

    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(deadline)
    desktop = Desktop()
    try:
        desktop.start()
        # After the buses exist: the library connects to them when it starts.
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        Atspi.init()

        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=home, LC_ALL="C.UTF-8")
            for scaling in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
                env.pop(scaling, None)
            if path:
                env["PATH"] = path + os.pathsep + env.get("PATH", "")
            env.update(environment or {})
            log = open(os.path.join(home, "kestavo.log"), "w+")
            process = subprocess.Popen(command, cwd=home, env=env, stdout=log,
                                       stderr=subprocess.STDOUT)
            try:
                check(Program(Atspi, process, home))
            except BaseException:
                log.seek(0)
                sys.stderr.write("--- Kestavo's output ---\n" + log.read())
                raise
            finally:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
    except Skip as e:
        print(f"SKIP: {e}")
        return SKIP
    finally:
        signal.alarm(0)
        desktop.stop()
    print(f"PASS: {what}")
    return 0
