"""Play as a player meets it: starting a game, hovering, clicking arrows, keys, the level's end,
screenshots, and AttractMode on an idle main menu."""
import os
import struct
import subprocess
import time
import unittest

from harness import BUILD_DIR, GameTestCase
from screen import (arrow_blue, big_message, bottom_line_shown, centroid, clusters, golden, ivory, main_menu_shown,
                    pixels_where, purple,
                    same_text, sandstone, span, text_pixels)

LEVEL_TOOL = os.path.join(BUILD_DIR, "quorvane-levels")

# Six copies of a corridor whose only unsolved start is "A.T": one slide solves it.
CORRIDOR = "\n".join("level\ncode %s\ngrid\n#####\n#AT.#\n#####\nend\nword AT 1 1 across\n" % code
                     for code in ("ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY", "ZABCD"))

# The same, seven times as long as it is deep.
LONG_CORRIDOR = CORRIDOR.replace("#####", "#" * 21).replace("#AT.#", "#AT" + "." * 17 + "#")

MOVES_BOX = (0.66, 0.08, 0.99, 0.15)   # the move counter under "Moves"
BOARD_BOX = (0.0, 0.22, 1.0, 1.0)       # below the HUD


def menu_ready(width, height, rgb):
    return len(pixels_where((width, height, rgb), purple, step=8)) > 1000


def board_shown(width, height, rgb):
    return len(pixels_where((width, height, rgb), sandstone, BOARD_BOX, step=4)) > 300


class Play(GameTestCase):
    def start_playing(self, run):
        """From the main menu into play: Return opens the level start screen, a key starts play."""
        run.wait_for_pixels(menu_ready)
        # Return opens "Game", then chooses "Play". The menu ignores keys while it fades in, so
        # Return again until the start screen shows; it shows once the theme is loaded and the
        # menu's picture has faded, which takes seconds on a loaded machine (a Return sent too
        # soon would end it).
        run.press_until("Return", big_message, "the level start screen", timeout=8)
        run.key("space")
        return run.wait_for_pixels(lambda *shot: not big_message(shot) and board_shown(*shot))

    def corridor_run(self, levels=6, start=True, corridor=CORRIDOR):
        run = self.game()
        source = os.path.join(run.root, "corridor.txt")
        with open(source, "w") as f:
            f.write("\n".join(corridor.split("\n\n")[:levels]))
        subprocess.run([LEVEL_TOOL, "build", source, run.path("data/level/english.lvl")], check=True,
                       stdout=subprocess.DEVNULL)
        if not start:
            return run
        run.start()
        run.wait_for_start_up()
        run.find_window()
        return run

    def test_hover_selects_and_a_click_on_an_arrow_solves_the_level(self):
        run = self.corridor_run()
        shot = self.start_playing(run)
        selected = centroid(clusters(pixels_where(shot, golden, BOARD_BOX))[0])
        other = centroid(clusters(pixels_where(shot, ivory, BOARD_BOX))[0])
        # The pointer over the other block selects it: the golden highlight moves there.
        run.xdotool("mousemove", "--window", run.window, other[0], other[1])
        run.wait_for_pixels(lambda *s: any(abs(c[0] - other[0]) < 15 and abs(c[1] - other[1]) < 15
                                           for c in map(centroid, clusters(pixels_where(s, golden, BOARD_BOX)))))
        # Back over the first block, then a click on its arrow slides it next to the other: solved.
        run.xdotool("mousemove", "--window", run.window, selected[0], selected[1])
        shot = run.wait_for_pixels(lambda *s: any(abs(c[0] - selected[0]) < 15 and abs(c[1] - selected[1]) < 15
                                                  for c in map(centroid, clusters(pixels_where(s, golden, BOARD_BOX))))
                                   and len(pixels_where(s, arrow_blue, BOARD_BOX)) > 10)
        arrow = clusters(pixels_where(shot, arrow_blue, BOARD_BOX, step=1), reach=6)[0]
        x, y = centroid(arrow)
        # Over the arrow, it lights up (no longer blue); then the click pushes the block.
        run.xdotool("mousemove", "--window", run.window, x, y)
        run.wait_for_pixels(lambda *s: len(pixels_where(s, arrow_blue, (x / s[0] - 0.05, y / s[1] - 0.05,
                                                                       x / s[0] + 0.05, y / s[1] + 0.05), step=1))
                            < len(arrow) / 3)
        run.click(x, y)
        run.wait_for_pixels(lambda *s: big_message(s), timeout=30)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_keys_move_undo_restart_and_screenshot(self):
        run = self.game()
        run.start()
        run.wait_for_start_up()
        run.find_window()
        self.start_playing(run)
        # The counter brightens as the level start screen's fade ends, so more of its pixels pass
        # the colour test as it goes. It is read once the pictures of a whole second agree; and
        # since a loaded machine can still stall the fade that long, a move is recognised by
        # pixels of the first digit going away (a brighter "0" only gains some), and the
        # restarted level by the same digit standing there again.
        steady = {"since": 0.0, "text": None, "shots": 0}

        def settled(*shot):
            text, now = text_pixels(shot, MOVES_BOX), time.time()
            if steady["text"] is None or not same_text(text, steady["text"]):
                steady.update(since=now, text=text, shots=0)
            steady["shots"] += 1
            return span(text) > 3 and steady["shots"] >= 3 and now - steady["since"] >= 1.0

        run.wait_for_pixels(settled, timeout=30)
        at_start = steady["text"]
        one_digit = span(at_start)
        self.assertGreater(one_digit, 3)

        def first_digit_gone(shot):
            return len(at_start - text_pixels(shot, MOVES_BOX)) > 15

        # Arrow keys until a block slides and the counter changes.
        moved = None
        for key in ("Left", "Right", "Up", "Down") * 3:
            run.key(key)
            try:
                moved = run.wait_for_pixels(lambda *s: first_digit_gone(s), timeout=3)
                break
            except AssertionError:
                run.key("Tab")
        self.assertIsNotNone(moved, "no arrow key moved a block")
        # Backspace takes the slide back for 10 more moves: the counter shows two digits. While the
        # block still slides it is ignored, so it is pressed until it takes.
        for attempt in range(10):
            run.key("BackSpace")
            try:
                run.wait_for_pixels(lambda *s: span(text_pixels(s, MOVES_BOX)) > 1.5 * one_digit, timeout=2)
                break
            except AssertionError:
                self.assertLess(attempt, 9, "Backspace never took the move back")
        # F10 writes a screenshot that is not black.
        run.key("F10")
        shot_file = run.path("capture/ScreenShot00.bmp")
        deadline = time.time() + 10
        while time.time() < deadline and (not os.path.exists(shot_file) or os.path.getsize(shot_file) < 54 + 640 * 480 * 3):
            time.sleep(0.1)
        self.assertGreater(bmp_brightness(shot_file), 20)
        # F1 restarts the level: its start screen, then the counter back at 0.
        run.key("F1")
        run.wait_for_pixels(lambda *s: big_message(s), timeout=30)
        run.key("space")
        run.wait_for_pixels(lambda *s: not big_message(s) and not first_digit_gone(s)
                            and span(text_pixels(s, MOVES_BOX)) < 1.3 * one_digit, timeout=30)
        # The window's close button still quits in order during play.
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertTrue(run.exists("config.ini"))

    def test_a_long_level_lies_across_the_whole_width(self):
        # Framed by its length, not pushed back as far as a square board of that side would be:
        # its walls reach near both sides of the window instead of a strip in the middle.
        run = self.corridor_run(corridor=LONG_CORRIDOR)
        shot = self.start_playing(run)
        walls = pixels_where(shot, sandstone, BOARD_BOX)
        self.assertGreater(span(walls), 0.85 * shot[0])
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_level_set_too_short_for_a_game_is_refused_at_start(self):
        # Refused, and the game starts on the first set that can be played instead.
        run = self.corridor_run(levels=5, start=False)
        run.start()
        run.wait_for_start_up()
        self.assertEqual(run.stderr_now(), "loadConfiguredLevelSet: data/level/english.lvl: 5 levels, a game needs 6\n"
                         "config.ini: LangLevel=1 cannot be used; using level set 0 (French 1)\n")
        self.assertIn("LangLevel=0", run.read("config.ini").splitlines())
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_idle_menu_plays_by_itself_until_a_key(self):
        run = self.game()
        run.start()
        run.wait_for_start_up()
        run.find_window()
        run.wait_for_pixels(menu_ready)
        # 600 idle ticks: AttractMode, which says how to get the game back.
        run.wait_for_pixels(lambda *s: board_shown(*s) and bottom_line_shown(s), timeout=90)
        run.key("space")
        # The main menu itself (its golden title over the rows), not only the purple backdrop,
        # which the record screen shows too: leaving AttractMode shows no records.
        run.wait_for_pixels(lambda *s: main_menu_shown(s), timeout=30)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)


def bmp_brightness(path):
    """Mean brightness of an uncompressed 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    pixels = data[offset:]
    return sum(pixels[::7]) / max(1, len(pixels[::7]))


if __name__ == "__main__":
    unittest.main()
