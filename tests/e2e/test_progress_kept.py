"""The player's progress kept between runs: a game whose window is closed in play is offered
again by "Continue" on the Game page and resumes exactly there, and the statistics are written
as levels begin and shown after the high scores; a damaged statistics file is refused in one
line without touching the high scores. Judged by save/continue.zev, statistics.zev, score.zev,
the exit code, standard error and the window."""
import os
import struct
import time
import unittest

from harness import GameTestCase
from screen import big_message, golden, hud_shown, number_text, pixels_where, pointer_at, purple, same_text, text_pixels

POINTER = (600, 20)
MOVES_BOX = (0.66, 0.08, 0.99, 0.15)   # the move counter under "Moves"
SCORES = b"".join(name.ljust(21, b"\0") + struct.pack("<I", moves)
                  for name, moves in [(b"ALICE", 7), (b"BOB", 12)] + [(b"ZEV GAMES", 10000)] * 4)


def menu_ready(shot):
    """A menu page that takes keys: the purple scene, the pointer drawn once the fade is over."""
    return len(pixels_where(shot, purple, step=8)) > 1000 and pointer_at(shot, *POINTER)


def figure(r, g, b):
    """The warm colours of the figures, bright or faint (a level never played), over the purple."""
    return r > 90 and r > b + 40 and g > b


def statistics_shown(shot):
    """A statistics page: the golden title, and figures in the HUD's number colours down the
    middle column, where the high-score page has the players' pale names."""
    return (len(pixels_where(shot, golden, (0.3, 0.0, 0.7, 0.07), step=1)) > 80
            and len(pixels_where(shot, figure, (0.47, 0.3, 0.6, 0.8), step=1)) > 30
            and not hud_shown(shot))


def read_statistics(data):
    """{set name: [(attempts, solves) per level]} from statistics.zev."""
    assert data[:4] == b"QVST", data[:4]
    count, = struct.unpack_from("<I", data, 8)
    at, sets = 12, {}
    for _ in range(count):
        length, = struct.unpack_from("<I", data, at)
        name = data[at + 4:at + 4 + length].decode()
        at += 4 + length
        sets[name] = [struct.unpack_from("<II", data, at + 36 * i) for i in range(6)]
        at += 6 * 36
    return sets


class ProgressKept(GameTestCase):
    def at_menu(self, run):
        run.wait_for_start_up()
        run.find_window()
        run.move_pointer(*POINTER)
        run.wait_for_pixels(lambda *s: menu_ready(s))

    def wait_for_file(self, run, name, size_test=lambda size: size > 0, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if run.exists(name) and size_test(os.path.getsize(run.path(name))):
                return run.read(name, "rb")
            time.sleep(0.1)
        self.fail("%s was never written" % name)

    def make_a_move(self, run):
        """Arrow keys (Tab to the next block when none moves) until the move counter changes."""
        at_start = text_pixels(run.pixels(), MOVES_BOX)
        for key in ("Left", "Right", "Up", "Down") * 3:
            run.key(key)
            try:
                run.wait_for_pixels(lambda *s: not same_text(text_pixels(s, MOVES_BOX), at_start), timeout=3)
                return
            except AssertionError:
                run.key("Tab")
        self.fail("no arrow key moved a block")

    def test_closing_the_window_in_play_keeps_the_game_and_continue_resumes_it(self):
        run = self.game()
        run.start()
        self.at_menu(run)
        self.assertFalse(run.exists("save/continue.zev"))
        run.press_until("Return", big_message, "the level start screen")   # Game, Play
        run.key("space")
        run.wait_for_pixels(lambda *s: hud_shown(s) and not big_message(s))
        self.make_a_move(run)
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        kept = run.read("save/continue.zev", "rb")
        level, difficulty, level_set, moves = struct.unpack_from("<4I", kept)
        self.assertEqual((level, difficulty, level_set, moves), (0, 0, 1, 1))
        self.assertEqual(read_statistics(run.read("statistics.zev", "rb"))["english.lvl"][0], (1, 0))

        # Started again: "Continue" heads the Game page, and Return on it resumes play at once.
        run.restart()
        self.at_menu(run)
        run.press_until("Return", lambda s: hud_shown(s) and not big_message(s), "play from Continue", timeout=3)
        # The board is as it was: saved from play into slot 0, it is the kept game byte for byte.
        run.key("F3")
        run.wait_for_pixels(lambda *s: not hud_shown(s) or len(pixels_where(s, golden, (0.3, 0.05, 0.7, 0.15))) > 50)
        run.key("Return")
        self.assertEqual(self.wait_for_file(run, "save/save00.zev", lambda size: size == len(kept)), kept)
        # Quitting from the in-game menu keeps it again; the attempt was not counted twice.
        run.key("Escape")
        run.wait_for_pixels(lambda *s: len(pixels_where(s, purple, step=8)) > 1000)
        run.key("Up")                           # from Play up to Quit
        run.key("Return")
        run.wait_for_pixels(lambda *s: not hud_shown(s) and len(pixels_where(s, number_text, (0.78, 0.3, 0.95, 0.8))) > 40)
        self.assertEqual(run.read("save/continue.zev", "rb"), kept)
        run.key("Escape")
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(read_statistics(run.read("statistics.zev", "rb"))["english.lvl"][0], (1, 0))

    def test_a_damaged_statistics_file_is_refused_and_the_high_scores_stay(self):
        run = self.game()
        run.write("score.zev", SCORES)
        run.write("statistics.zev", b"QVST\1\0\0\0\1\0\0\0garbage")
        run.start()
        self.at_menu(run)
        # High Scores, then Next: the statistics of the set being played.
        for key in ("Down", "Down", "Return"):
            run.key(key)
        run.wait_for_pixels(lambda *s: len(pixels_where(s, number_text, (0.78, 0.3, 0.95, 0.8), step=1)) > 150)
        run.press_until("Right", statistics_shown, "the statistics page")
        run.key("s")                            # back to the records
        run.wait_for_pixels(lambda *s: not statistics_shown(s))
        run.key("Escape")
        run.wait_for_pixels(lambda *s: menu_ready(s))
        # A level begun writes the statistics afresh.
        run.key("Up", "Up", "Return")           # Game
        run.press_until("Return", big_message, "the level start screen")
        data = self.wait_for_file(run, "statistics.zev", lambda size: size > 100)
        self.assertEqual(read_statistics(data)["english.lvl"][0], (1, 0))
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertTrue(lines[0].startswith("loadStatistics: ./statistics.zev: "), lines[0])
        self.assertTrue(lines[0].endswith("; the statistics start afresh"), lines[0])
        self.assertEqual(run.read("score.zev", "rb"), SCORES)


if __name__ == "__main__":
    unittest.main()
