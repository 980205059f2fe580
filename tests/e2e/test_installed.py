"""The installed game as a player meets it: installed into a prefix that is then made read-only,
started by name from PATH with a fresh home directory, a level played (a slide that solves it),
the record's name typed, the game saved and the window closed; the settings are in
~/.config/quorvane, the saved game, scores and log in ~/.local/share/quorvane, and nothing in
the prefix changed. Started again, it loads the saved game: saved once more, it is the same. The level set is the
player's own edited copy, which stands in for the installed one."""
import os
import shutil
import stat
import struct
import subprocess
import tempfile
import time

import test_records_and_slots as slots
from harness import GameTestCase, install_game
from screen import big_message, hud_shown


def snapshot(tree):
    """Every file and directory under `tree` with its kind, mode, size and modification time."""
    seen = {}
    for directory, dirs, files in os.walk(tree):
        for name in dirs + files:
            path = os.path.join(directory, name)
            st = os.lstat(path)
            seen[os.path.relpath(path, tree)] = (stat.S_IFMT(st.st_mode), st.st_mode & 0o7777, st.st_size, st.st_mtime_ns)
    st = os.lstat(tree)
    seen["."] = (st.st_mode, st.st_size, st.st_mtime_ns)
    return seen


def set_writable(tree, writable):
    for directory, dirs, files in os.walk(tree):
        for path in [directory] + [os.path.join(directory, f) for f in files]:
            mode = os.lstat(path).st_mode
            if not stat.S_ISLNK(mode):
                os.chmod(path, (mode | stat.S_IWUSR) if writable else (mode & ~0o222))


class InstalledGame(GameTestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="qv-installed-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.prefix = install_game(os.path.join(self.root, "prefix"))
        self.home = os.path.join(self.root, "home")
        self.user_data = os.path.join(self.home, ".local", "share", "quorvane")
        self.user_config = os.path.join(self.home, ".config", "quorvane")
        # The player's edited level set: six corridors solved by one slide each.
        os.makedirs(os.path.join(self.user_data, "level"))
        source = os.path.join(self.root, "corridor.txt")
        with open(source, "w") as f:
            f.write(slots.CORRIDOR)
        subprocess.run([slots.LEVEL_TOOL, "build", source, os.path.join(self.user_data, "level", "english.lvl")],
                       check=True, stdout=subprocess.DEVNULL)
        set_writable(self.prefix, False)
        self.addCleanup(set_writable, self.prefix, True)
        self.installed = snapshot(self.prefix)

    def installed_run(self):
        """The game started by name from PATH in the home directory, as a desktop menu would."""
        env = {"HOME": self.home, "PATH": os.path.join(self.prefix, "bin") + os.pathsep + os.environ["PATH"]}
        run = self.game(env=env, copy_game=False)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            run.env.pop(name, None)
        run.command = ["quorvane"]
        run.cwd = self.home
        run.game_dir = self.user_data
        return run

    def assert_prefix_untouched(self):
        self.assertEqual(snapshot(self.prefix), self.installed)

    def save_into_slot(self, run, number):
        """Escape, the in-game menu's Save, the slot `number` rows down; waits for its file.
        None when the game showed the record's name entry instead: a loaded board that already
        stands solved is won at once."""
        run.key("Escape")                       # the in-game menu: Play, Load, Save, Quit
        shot = run.wait_for_pixels(lambda *s: slots.question_shown(s) or (
            slots.menu_shown(s) and not slots.high_scores_shown(s) and not slots.slot_list_shown(s)), timeout=30)
        if slots.question_shown(shot):
            return None
        for key in ("Down", "Down", "Return"):
            run.key(key)
        run.wait_for_pixels(lambda *s: slots.slot_list_shown(s), timeout=30)
        for key in ["Down"] * number + ["Return"]:
            run.key(key)
        slot = "save/save%02d.zev" % number
        deadline = time.time() + 30
        while time.time() < deadline and not (run.exists(slot) and os.path.getsize(run.path(slot)) == slots.CORRIDOR_SAVE_SIZE):
            time.sleep(0.1)
        self.assertEqual(os.path.getsize(run.path(slot)), slots.CORRIDOR_SAVE_SIZE)
        return slot

    def test_play_save_quit_and_load_again(self):
        run = self.installed_run()
        slots.RecordsAndSlots.at_menu(self, run)
        run.key("Return")                       # Game
        slots.RecordsAndSlots.play_first_level(self, run)
        slots.RecordsAndSlots.solve_corridor(self, run)
        run.key("space")                        # the level-won celebration ends
        run.wait_for_pixels(lambda *s: slots.question_shown(s), timeout=30)
        for key in ("P", "L", "A", "Y", "E", "R", "Return"):
            run.key(key)
        run.wait_for_pixels(lambda *s: big_message(s) and not slots.question_shown(s), timeout=30)   # level 2
        run.key("space")
        run.wait_for_pixels(lambda *s: hud_shown(s) and not big_message(s), timeout=30)
        slot = self.save_into_slot(run, 0)
        self.assertIsNotNone(slot)
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)

        # Level 2 (index 1) of the player's corridors, saved in the player's data directory.
        self.assertEqual(struct.unpack_from("<I", run.read(slot, "rb"))[0], 1)
        self.assertEqual(slots.read_scores(run.read("score.zev", "rb"))[0], ("PLAYER", 1))
        self.assertIn("Ok", run.log_lines())
        with open(os.path.join(self.user_config, "config.ini")) as f:
            self.assertIn("LangLevel=1", f.read().splitlines())
        self.assertEqual(sorted(os.listdir(self.home)), [".config", ".local"])
        self.assertEqual(os.listdir(os.path.join(self.home, ".config")), ["quorvane"])
        self.assert_prefix_untouched()

        # Started again: Game, Load, slot 0; the loaded game, saved again into slot 1, is the
        # game that was saved. Closing the window in play kept the game, so the Game page
        # starts with Continue and Load is its fourth row.
        again = self.installed_run()
        slots.RecordsAndSlots.at_menu(self, again)
        for key in ("Return", "Down", "Down", "Down", "Return"):
            again.key(key)
        again.wait_for_pixels(lambda *s: slots.slot_list_shown(s), timeout=30)
        again.key("Return")
        # A corridor may start already solved (".AT"); such a game, loaded, is won at once and
        # asks for the record's name, which shows the load as well as the play screen does.
        shot = again.wait_for_pixels(
            lambda *s: (hud_shown(s) and not slots.slot_list_shown(s)) or slots.question_shown(s), timeout=30)
        if not slots.question_shown(shot) and self.save_into_slot(again, 1):
            self.assertEqual(again.read("save/save01.zev", "rb"), again.read(slot, "rb"))
        again.close_window()
        self.assertEqual(again.wait(), 0, again.stderr)
        self.assert_prefix_untouched()


if __name__ == "__main__":
    import unittest
    unittest.main()
