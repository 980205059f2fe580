"""Whole-program test harness: runs the real game in a copy of the game directory on a
private X server and drives it the way a player does (keys, mouse, window close, signals).

Every test gets:
  - a fresh copy of build/game (the ready game directory) that it may change first,
  - its own Xvfb, so tests never see each other's windows or input,
  - the process's exit code, standard output and standard error, and the files it left.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

BUILD_DIR = os.environ.get("QV_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
GAME_DIR = os.path.join(BUILD_DIR, "game")
BINARY = os.path.join(BUILD_DIR, "quorvane")
WM_CLOSE = os.path.join(BUILD_DIR, "tests", "e2e", "wm-close")


def parse_ppm(data):
    """(width, height, rgb bytes) of a binary PPM. Exactly one whitespace byte ends the header:
    the first pixel's red byte may itself be a space or a newline (a dark sky's 32 or 10), so
    splitting on whitespace would eat it and shift every colour by one byte."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not header:
        raise AssertionError("not a binary PPM picture")
    width, height = int(header.group(1)), int(header.group(2))
    rgb = data[header.end():header.end() + width * height * 3]
    if len(rgb) != width * height * 3:
        raise AssertionError("the PPM picture is cut short")
    return width, height, rgb


def install_game(prefix):
    """Installs the built game into `prefix` as `cmake --install` does for a player."""
    subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return prefix


class Display:
    """A private Xvfb server, 1280x1024x24. It must not reset when its last client leaves:
    a reset refuses connections for a moment, and the game would find no display."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self._wait_until_reachable()

    def _wait_until_reachable(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            probe = subprocess.run(["xdpyinfo", "-display", self.name], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            if probe.returncode == 0:
                return
            time.sleep(0.1)
        raise RuntimeError("Xvfb %s does not accept connections" % self.name)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class GameRun:
    """One run of the game. Change files in `game_dir` before `start()`."""

    def __init__(self, args=(), env=None, copy_game=True):
        self.root = tempfile.mkdtemp(prefix="qv-e2e-")
        self.game_dir = os.path.join(self.root, "game")
        if copy_game:
            shutil.copytree(GAME_DIR, self.game_dir)
        # What is started, and where; an installed game is started by name from PATH, and its
        # `game_dir` is then the player's data directory.
        self.command = [os.path.abspath(BINARY)]
        self.cwd = self.game_dir
        self.args = list(args)
        self.env = dict(os.environ)
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.update(env or {})
        self.display = None
        self.process = None
        self.returncode = None
        self.stdout = ""
        self.stderr = ""
        self.window = None

    # --- files of the game directory ---
    def path(self, name):
        return os.path.join(self.game_dir, name)

    def read(self, name, mode="r"):
        with open(self.path(name), mode) as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)

    def remove(self, name):
        os.remove(self.path(name))

    def build_level_set(self, source_text, target="data/level/english.lvl"):
        """Compiles a level source written for the test into the game's level set `target`."""
        source = os.path.join(self.root, "levels.txt")
        with open(source, "w") as f:
            f.write(source_text)
        subprocess.run([os.path.join(BUILD_DIR, "quorvane-levels"), "build", source, self.path(target)], check=True,
                       stdout=subprocess.DEVNULL)

    def exists(self, name):
        return os.path.exists(self.path(name))

    def log_lines(self):
        if not self.exists("message.txt"):
            return []
        return self.read("message.txt").splitlines()

    # --- the process ---
    def start(self):
        self.display = Display()
        self.env["DISPLAY"] = self.display.name
        self._out = open(os.path.join(self.root, "stdout"), "w+")
        self._err = open(os.path.join(self.root, "stderr"), "w+")
        self.process = subprocess.Popen(self.command + self.args, cwd=self.cwd, env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=self._out, stderr=self._err)
        return self

    def restart(self):
        """Starts the game again in the same game directory once the last run has ended (its files
        kept), on a fresh X server."""
        for stream in (self._out, self._err):
            stream.close()
        self.display.close()
        self.display = None
        self.window = None
        return self.start()

    def run_to_end(self, timeout=60):
        """Starts the game and waits for it to end by itself, skipping the intro on the way."""
        self.start()
        self.skip_intro(timeout)
        return self.wait(timeout)

    def skip_intro(self, timeout=60):
        """Skips the intro as a player does: while it plays ("Logo Image" in message.txt) a key
        release ends each of its two phases, the spinning logo and the pictures. Keys go in
        until start-up has moved past it ("Init Font") or the game has ended; true in the first
        case."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                return False
            lines = self.log_lines()
            if "Init Font" in lines:
                return True
            if "Logo Image" not in lines:
                time.sleep(0.05)
                continue
            try:
                self.key("space")
            except subprocess.CalledProcessError:
                if self.process.poll() is not None:
                    return False
                raise
            # The key ends the phase that is playing: wait for start-up to go on, or press again
            # for the phase that follows.
            step_end = time.time() + 1.0
            while time.time() < step_end and self.process.poll() is None and "Init Font" not in self.log_lines():
                time.sleep(0.05)
        raise AssertionError("the intro never ended: %s" % self.log_lines())

    def wait_for_start_up(self, timeout=60):
        """Skips the intro and waits until start-up is complete ("Ok" in message.txt)."""
        self.skip_intro(timeout)
        self.wait_for_log("Ok", timeout)

    def wait_for_log(self, line, timeout=60):
        """Waits until message.txt holds `line`; fails if the game ends first."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if line in self.log_lines():
                return True
            if self.process.poll() is not None:
                self.wait()
                raise AssertionError("the game ended (exit %s) before logging %r:\n%s" % (self.returncode, line, self.stderr))
            time.sleep(0.05)
        raise AssertionError("message.txt never got %r: %s" % (line, self.log_lines()))

    def wait(self, timeout=60):
        try:
            self.returncode = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.returncode = self.process.wait()
            raise AssertionError("the game did not end within %s s" % timeout)
        finally:
            self._collect()
        return self.returncode

    def _collect(self):
        for stream in (self._out, self._err):
            stream.flush()
            stream.seek(0)
        self.stdout = self._out.read()
        self.stderr = self._err.read()

    def stderr_now(self):
        """What the running game has written to standard error so far."""
        with open(os.path.join(self.root, "stderr")) as f:
            return f.read()

    def terminate(self):
        self.process.send_signal(signal.SIGTERM)

    # --- the window and input ---
    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stdout

    def find_window(self, timeout=30):
        """The game's window, found by its class (the executable's name), or by the process id it
        carries: the intro plays before the window gets its title."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for how in (["--classname", "quorvane"], ["--pid", str(self.process.pid)] if self.process else None):
                if not how:
                    continue
                result = subprocess.run(["xdotool", "search", "--onlyvisible"] + how, env=self.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                ids = result.stdout.split()
                if ids:
                    self.window = ids[-1]
                    return self.window
            time.sleep(0.1)
        raise AssertionError("the game window never appeared")

    def on_window(self, action):
        """Runs action(window id). A change of video mode closes the game's window and opens a
        new one: when the command fails on the id found before while the game still runs, the
        window is found again and the command given once more."""
        try:
            return action(self.window or self.find_window())
        except subprocess.CalledProcessError:
            if self.process is None or self.process.poll() is not None:
                raise
            self.window = None
            return action(self.find_window())

    def window_size(self):
        out = self.on_window(lambda window: self.xdotool("getwindowgeometry", window))
        for line in out.splitlines():
            if "Geometry:" in line:
                w, h = line.split("Geometry:")[1].strip().split("x")
                return int(w), int(h)
        raise AssertionError("no geometry in %r" % out)

    def wait_for_window_size(self, size, timeout=60):
        """Waits until the game's window, found afresh each time, is size = (width, height)."""
        deadline = time.time() + timeout
        seen = None
        while True:
            if self.process.poll() is not None:
                self.wait()
                raise AssertionError("the game ended (exit %s) before its window was %s:\n%s"
                                     % (self.returncode, size, self.stderr))
            self.window = None
            try:
                self.find_window(timeout=max(0.5, deadline - time.time()))
                seen = self.window_size()
            except (AssertionError, subprocess.CalledProcessError):
                seen = None
            if seen == tuple(size):
                return self.window
            if time.time() > deadline:
                raise AssertionError("the window stayed %s, never %s" % (seen, size))
            time.sleep(0.1)

    def key(self, *keys):
        """Presses and releases keys (xdotool key names: Escape, Return, Up, F10, a ...) as real
        key strokes to the focused window. Keys sent to a window directly all carry one time
        stamp, and SDL takes a release followed by a press of the same key as auto-repeat."""
        self.on_window(lambda window: self.xdotool("windowfocus", window))
        self.xdotool("key", *keys)

    def click(self, x, y, button=1):
        self.on_window(lambda window: self.xdotool("mousemove", "--window", window, x, y))
        self.xdotool("click", button)

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) inside the game's window."""
        self.on_window(lambda window: self.xdotool("mousemove", "--window", window, x, y))

    def close_window(self):
        """Asks the window to close, as the close button of a window manager does."""
        self.on_window(lambda window: subprocess.run([WM_CLOSE, window], env=self.env, check=True))

    def screenshot(self, name="screen.png"):
        """Writes the window's pixels to a PNG in the run directory and returns its path."""
        target = os.path.join(self.root, name)
        self.on_window(lambda window: subprocess.run(["import", "-window", window, target], env=self.env, check=True,
                                                     stderr=subprocess.PIPE))
        return target

    def keep(self, name):
        """Keeps a screenshot of the window for a person to look at, when QV_E2E_SHOTS names a
        directory; nothing otherwise."""
        target = os.environ.get("QV_E2E_SHOTS")
        if target:
            os.makedirs(target, exist_ok=True)
            shutil.copy(self.screenshot(name), os.path.join(target, name))

    def pixels(self):
        """The window's pixels as (width, height, rgb bytes, top row first), read through a PPM."""
        target = os.path.join(self.root, "screen.ppm")
        self.on_window(lambda window: subprocess.run(["import", "-window", window, "-depth", "8", target],
                                                     env=self.env, check=True, stderr=subprocess.PIPE))
        trace = os.environ.get("QV_E2E_TRACE")
        if trace:
            os.makedirs(trace, exist_ok=True)
            self.shots = getattr(self, "shots", 0) + 1
            shutil.copy(target, os.path.join(trace, "%s-%03d.ppm" % (os.path.basename(self.root), self.shots)))
        with open(target, "rb") as f:
            return parse_ppm(f.read())

    def wait_for_pixels(self, condition, timeout=60):
        """Polls the window until condition(width, height, rgb) holds; returns the last pixels."""
        deadline = time.time() + timeout
        while True:
            shot = self.pixels()
            if condition(*shot):
                return shot
            if time.time() > deadline:
                kept = os.path.join(tempfile.gettempdir(), "qv-e2e-last-%s.ppm" % os.path.basename(self.root))
                shutil.copy(os.path.join(self.root, "screen.ppm"), kept)
                raise AssertionError("the window never showed what was expected (last screenshot: %s)" % kept)
            time.sleep(0.2)

    def press_until(self, key, condition, what, tries=10, timeout=5):
        """Presses key until the window shows condition(shot), at most `tries` times: a menu
        takes no keys while it fades in. Returns the pixels; fails naming `what`."""
        for attempt in range(tries):
            self.key(key)
            try:
                return self.wait_for_pixels(lambda *s: condition(s), timeout=timeout)
            except AssertionError:
                if attempt == tries - 1:
                    raise AssertionError("%s never came" % what)

    def close(self):
        for stream in (getattr(self, "_out", None), getattr(self, "_err", None)):
            if stream:
                stream.close()
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.display:
            self.display.close()
        if os.environ.get("QV_E2E_TRACE") and os.path.exists(os.path.join(self.root, "stderr")):
            shutil.copy(os.path.join(self.root, "stderr"), os.path.join(os.environ["QV_E2E_TRACE"], os.path.basename(self.root) + ".stderr"))
        shutil.rmtree(self.root, ignore_errors=True)


class GameTestCase(unittest.TestCase):
    """Base class: `self.game(...)` makes a run that is cleaned up after the test."""

    def game(self, args=(), env=None, copy_game=True):
        run = GameRun(args, env, copy_game)
        self.addCleanup(run.close)
        return run

    def started(self, args=(), env=None):
        """A game started and through its whole start-up, the intro skipped."""
        run = self.game(args, env).start()
        run.wait_for_start_up()
        run.find_window()
        return run
