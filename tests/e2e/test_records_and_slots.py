"""Records and saved games as a player meets them: the high-score screen from the menu with F1,
the name asked after a record-breaking level and kept in score.zev, and a game saved from the
in-game menu then loaded from the main menu, judged by score.zev, save/saveNN.zev and pixels."""
import os
import struct
import time
import unittest

from harness import BUILD_DIR, GameTestCase
from screen import big_message, clusters, golden, hud_shown, number_text, pixels_where, purple

LEVEL_TOOL = os.path.join(BUILD_DIR, "quorvane-levels")

# Six copies of a corridor whose only unsolved start is "A.T": one slide solves it.
CORRIDOR = "\n".join("level\ncode %s\ngrid\n#####\n#AT.#\n#####\nend\nword AT 1 1 across\n" % code
                     for code in ("ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY", "ZABCD"))
# The same corridors under other codes: the set that follows it in English ("English 2").
NEXT_CORRIDOR = "\n".join("level\ncode %s\ngrid\n#####\n#AT.#\n#####\nend\nword AT 1 1 across\n" % code
                          for code in ("QWERT", "YUIOP", "ASDFG", "HJKLZ", "XCVBN", "MQWER"))
CORRIDOR_SAVE_SIZE = 28 + 80 * 1 + 5 * 5 * 3   # one word on a 5 x 3 board

ROWS = (0.3, 0.53, 0.7, 0.95)     # where the main page's rows stand at 640 x 480


def score_file(records):
    """score.zev bytes for six (name, moves) records."""
    return b"".join(name.encode("latin-1").ljust(21, b"\0") + struct.pack("<I", moves) for name, moves in records)


def read_scores(data):
    return [(data[i * 25:i * 25 + 21].rstrip(b"\0").decode("latin-1"), struct.unpack_from("<I", data, i * 25 + 21)[0])
            for i in range(6)]


DEFAULTS = [("ZEV GAMES", 10000)] * 6


def menu_shown(shot):
    """A menu page: the purple backdrop and golden rows."""
    return len(pixels_where(shot, purple, step=8)) > 1000 and len(pixels_where(shot, golden, ROWS)) > 50


def high_scores_shown(shot):
    """The golden title at the top and the warm column of move counts on the right."""
    return (len(pixels_where(shot, golden, (0.3, 0.0, 0.7, 0.07), step=1)) > 80
            and len(pixels_where(shot, number_text, (0.78, 0.3, 0.95, 0.8), step=1)) > 150
            and not hud_shown(shot))


def label_text(r, g, b):
    """The pale blue of the small menu font (slot labels); the menu pages have none."""
    return b > 200 and r > 140 and g > 160 and b >= r


def slot_list_shown(shot):
    """The load or save list: rows of pale blue labels down the middle, under a golden title."""
    return (len(pixels_where(shot, label_text, (0.25, 0.2, 0.75, 0.85), step=1)) > 100
            and len(pixels_where(shot, golden, (0.3, 0.05, 0.7, 0.15), step=1)) > 50)


# The pointer rests at the top right, off the menu rows, the slot rows, the buttons and the HUD.
POINTER = (600, 20)


def pointer_shown(shot):
    width, height = shot[0], shot[1]
    x, y = POINTER
    return len(pixels_where(shot, golden, (x / width, y / height, (x + 40) / width, (y + 40) / height), step=1)) > 20


def question_shown(shot):
    """The name entry: the big golden question over the (dimmed) board, above the middle of the
    screen (the level-won message stands in the middle itself)."""
    width, height = shot[0], shot[1]
    if len(pixels_where(shot, purple, step=8)) > 1000:
        return False
    for group in clusters(pixels_where(shot, golden, (0.1, 0.3, 0.9, 0.6)), reach=24):
        xs = [p[0] for p in group]
        ys = [p[1] for p in group]
        if max(xs) - min(xs) > 0.25 * width and sum(ys) / len(ys) < 0.5 * height - 20:
            return True
    return False


class RecordsAndSlots(GameTestCase):
    def corridor_game(self):
        run = self.game()
        run.build_level_set(CORRIDOR)
        return run

    def at_menu(self, run):
        run.start()
        run.wait_for_start_up()
        run.find_window()
        run.xdotool("mousemove", "--window", run.window, *POINTER)
        # Keys count once the fade-in is over, which is when the pointer is first drawn.
        run.wait_for_pixels(lambda *s: menu_shown(s) and pointer_shown(s))
        return run

    def keys(self, run, *keys):
        for key in keys:
            run.key(key)

    def play_first_level(self, run):
        """Game, Play; the level start screen gives way to play at a key."""
        run.press_until("Return", big_message, "the level start screen")
        run.key("space")
        run.wait_for_pixels(lambda *s: hud_shown(s) and not big_message(s), timeout=30)

    def solve_corridor(self, run):
        """The corridor lies turned or mirrored: the arrow keys in turn, each block in turn,
        until the one slide that solves it is made and the level-won message shows."""
        for block in range(2):
            for key in ("Up", "Down", "Left", "Right"):
                run.key(key)
                try:
                    run.wait_for_pixels(lambda *s: big_message(s), timeout=4)
                    return
                except AssertionError:
                    pass
            run.key("Tab")
        self.fail("no slide solved the corridor")

    def open_high_scores(self, run):
        self.keys(run, "Down", "Down", "Return")
        run.wait_for_pixels(lambda *s: high_scores_shown(s), timeout=30)

    def back_at_menu(self, run):
        run.wait_for_pixels(lambda *s: menu_shown(s) and not high_scores_shown(s) and not slot_list_shown(s), timeout=30)

    def test_back_leaves_the_high_scores_as_they_were(self):
        run = self.game()
        records = [("ALICE", 7)] + DEFAULTS[1:]
        run.write("score.zev", score_file(records))
        self.at_menu(run)
        self.open_high_scores(run)
        run.key("Return")                       # "Back" is highlighted when the screen opens
        self.back_at_menu(run)
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(read_scores(run.read("score.zev", "rb")), records)

    def test_F1_on_the_high_scores_resets_every_record_and_exit_keeps_it(self):
        run = self.game()
        run.write("score.zev", score_file([("ALICE", 7), ("BOB", 12)] + DEFAULTS[2:]))
        self.at_menu(run)
        self.open_high_scores(run)
        self.keys(run, "F1", "Left", "Right", "Escape")
        self.back_at_menu(run)
        self.assertEqual(read_scores(run.read("score.zev", "rb")), DEFAULTS, "written at F1, not only at exit")
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        data = run.read("score.zev", "rb")
        self.assertEqual(len(data), 150)
        self.assertEqual(read_scores(data), DEFAULTS)

    def test_a_record_asks_for_a_name_and_score_zev_keeps_the_typed_one(self):
        run = self.corridor_game()
        run.write("score.zev", score_file([("HOLDER", 50)] + DEFAULTS[1:]))
        self.at_menu(run)
        run.key("Return")                       # Game
        self.play_first_level(run)
        self.solve_corridor(run)
        run.key("space")                        # the level-won celebration ends
        run.wait_for_pixels(lambda *s: question_shown(s), timeout=30)
        # Punctuation and an accented letter are refused; Backspace takes the last one back.
        self.keys(run, "N", "e", "w", "space", "period", "eacute", "H", "o", "l", "d", "x", "BackSpace", "2")
        run.key("Return")
        run.wait_for_pixels(lambda *s: big_message(s) and not question_shown(s), timeout=30)   # level 2 starts
        # Written as soon as the name is in, not only at exit.
        self.assertEqual(read_scores(run.read("score.zev", "rb"))[0], ("New Hold2", 1))
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        scores = read_scores(run.read("score.zev", "rb"))
        self.assertEqual(scores[0], ("New Hold2", 1))
        self.assertEqual(scores[1:], DEFAULTS[1:])

    def test_the_sixth_level_won_hands_over_to_the_next_set_of_the_language(self):
        """The code of the set's sixth level, its one slide, the game-won screen and the high
        scores: back in the menu the next English set is the chosen one, and Play starts it."""
        run = self.corridor_game()
        run.build_level_set(NEXT_CORRIDOR, target="data/level/english2.lvl")
        text = run.read("data/text_en.txt", "rb").decode("utf-16")
        slots = [line.split("=", 1)[1] for line in text.splitlines()
                 if line.startswith("PravelLevel") and not line.startswith("PravelLevelName")]
        if "english2.lvl" not in slots:         # the language file names no English 2 yet
            n = len(slots) + 1
            run.write("data/text_en.txt", (text + "PravelLevelName%d=English 2\r\nPravelLevel%d=english2.lvl\r\n"
                                           % (n, n)).encode("utf-16"))
            slots.append("english2.lvl")
        run.write("score.zev", score_file([("HOLDER", 1)] * 6))   # no slide count beats these
        self.at_menu(run)
        self.keys(run, "Return", "Down", "Return")   # Game, Code
        # The code screen's five golden letter cells; letters typed before it opens are lost.
        run.wait_for_pixels(lambda *s: len(pixels_where(s, purple, step=8)) > 1000
                            and len(pixels_where(s, golden, (0.3, 0.45, 0.7, 0.6), step=1)) > 100
                            and len(pixels_where(s, golden, ROWS)) < 50, timeout=30)
        self.keys(run, "z", "a", "b", "c", "d", "Return")
        run.wait_for_pixels(lambda *s: big_message(s), timeout=30)   # level 6 starts
        run.key("space")
        run.wait_for_pixels(lambda *s: hud_shown(s) and not big_message(s), timeout=30)
        self.solve_corridor(run)                # the game-won screen, "Next set: English 2"
        run.key("space")
        run.wait_for_pixels(lambda *s: high_scores_shown(s), timeout=30)
        run.key("Escape")
        self.back_at_menu(run)
        run.key("Return")                       # Game
        self.play_first_level(run)
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertIn("LangLevel=%d" % slots.index("english2.lvl"), run.read("config.ini"))

    def test_a_game_saved_in_play_loads_from_the_main_menu_and_plays_on(self):
        run = self.corridor_game()
        self.at_menu(run)
        run.key("Return")                       # Game
        self.play_first_level(run)
        run.key("Escape")                       # the in-game menu: Play, Load, Save, Hint, Quit
        self.back_at_menu(run)
        self.keys(run, "Down", "Down", "Return")   # Save
        run.wait_for_pixels(lambda *s: slot_list_shown(s), timeout=30)
        run.key("Return")                       # slot 0, highlighted when the list opens
        slot = "save/save00.zev"
        deadline = time.time() + 30
        while time.time() < deadline and not (run.exists(slot) and os.path.getsize(run.path(slot)) == CORRIDOR_SAVE_SIZE):
            time.sleep(0.1)
        self.assertEqual(os.path.getsize(run.path(slot)), CORRIDOR_SAVE_SIZE)
        header = struct.unpack_from("<7I", run.read(slot, "rb"))
        # Level 1, Easy, the English set, no moves, the 5 x 3 corridor (maybe turned), one word.
        self.assertEqual(header[:4] + (sorted(header[4:6]),) + header[6:], (0, 0, 1, 0, [3, 5], 1))
        # Abandon the game: the in-game menu's Quit, then the high scores the game ends with.
        self.back_at_menu(run)
        self.keys(run, "Down", "Down", "Return")   # from Save past Hint down to Quit
        run.wait_for_pixels(lambda *s: high_scores_shown(s), timeout=30)
        run.key("Escape")
        self.back_at_menu(run)
        # Game, Load (after Continue, which the abandoned game is kept for): the saved slot is the
        # first row; Return loads it and play resumes.
        self.assertTrue(run.exists("save/continue.zev"))
        self.keys(run, "Return", "Down", "Down", "Down", "Return")
        run.wait_for_pixels(lambda *s: slot_list_shown(s), timeout=30)
        run.key("Return")
        run.wait_for_pixels(lambda *s: hud_shown(s) and not slot_list_shown(s), timeout=30)
        self.solve_corridor(run)                # the loaded board plays: one slide solves it
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
