"""Every screen a player walks through, photographed as it is reached and laid out in one
labelled picture for a person to look at: BUILD/screens/contact-sheet.png, made anew on each run
(the single pictures stand beside it). Each picture is taken only once the screen shows what
it must, so the sheet never holds a half-drawn frame."""
import os
import shutil
import subprocess
import unittest

from harness import BUILD_DIR, GameTestCase
from screen import (TITLE, big_message, golden, hud_shown, letters_on_board, main_menu_shown, pixels_where,
                    pointer_at)
from test_progress_kept import statistics_shown
from test_records_and_slots import high_scores_shown, menu_shown, slot_list_shown

SHEET_DIR = os.path.join(BUILD_DIR, "screens")
POINTER = (600, 20)                 # off every row and button


def options_shown(shot):
    """The golden rows of the Options page in two columns, without the title."""
    return (len(pixels_where(shot, golden, TITLE)) < 100 and len(pixels_where(shot, golden, (0.05, 0.1, 0.45, 0.9))) > 300
            and len(pixels_where(shot, golden, (0.55, 0.1, 0.95, 0.9))) > 200)


def white(r, g, b):
    return min(r, g, b) > 170 and max(r, g, b) - min(r, g, b) < 40


def credits_shown(shot):
    """The credits scrolled into the upper half: lines of white text there, which no menu page
    has (their rows are golden). From then on every moment of the scroll will do, so a slow
    machine that takes few screenshots still meets one."""
    return len(pixels_where(shot, white, (0.1, 0.15, 0.9, 0.55))) > 150


class ScreensSheet(GameTestCase):
    def setUp(self):
        shutil.rmtree(SHEET_DIR, ignore_errors=True)
        os.makedirs(SHEET_DIR)

    def take(self, run, name, condition):
        """Waits for the screen and keeps that very frame as SHEET_DIR/<name>.png."""
        run.wait_for_pixels(lambda *s: condition(s), timeout=60)
        subprocess.run(["convert", os.path.join(run.root, "screen.ppm"), os.path.join(SHEET_DIR, name + ".png")],
                       check=True)

    def test_every_screen_on_one_sheet(self):
        run = self.started()
        run.move_pointer(*POINTER)
        self.take(run, "1 main menu", lambda s: main_menu_shown(s) and pointer_at(s, *POINTER))
        run.key("Down")
        run.key("Return")
        self.take(run, "2 options", options_shown)
        run.key("Escape")
        run.wait_for_pixels(lambda *s: main_menu_shown(s))
        run.key("Down")
        run.key("Down")
        run.key("Return")                   # High Scores
        self.take(run, "3 high scores", high_scores_shown)
        run.key("Right")                    # Next: the statistics of the set being played
        self.take(run, "3b statistics", statistics_shown)
        run.key("Escape")
        run.wait_for_pixels(lambda *s: main_menu_shown(s) and not high_scores_shown(s))
        run.key("Down")
        run.key("Return")                   # Credits, the row under High Scores
        self.take(run, "4 credits", credits_shown)
        run.key("space")
        run.wait_for_pixels(lambda *s: main_menu_shown(s))
        run.key("Up")
        run.key("Up")
        run.key("Up")                       # Game, three rows up from Credits
        run.press_until("Return", big_message, "the level start screen", tries=3)
        self.take(run, "5 level start", big_message)
        run.key("space")
        self.take(run, "6 play", lambda s: hud_shown(s) and not big_message(s) and letters_on_board(s))
        # The in-game menu: Play, Load, Save, Quit. A game saved in the first slot, then the load
        # list with it.
        run.key("Escape")
        run.wait_for_pixels(lambda *s: menu_shown(s) and not hud_shown(s))
        run.key("Down")
        run.key("Down")
        run.key("Return")
        self.take(run, "7 save slots", slot_list_shown)
        run.key("Return")
        run.wait_for_pixels(lambda *s: menu_shown(s) and not slot_list_shown(s))
        run.key("Up")
        run.key("Return")
        self.take(run, "8 load slots", slot_list_shown)
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)

        names = sorted(os.listdir(SHEET_DIR))
        self.assertEqual(len(names), 9, names)
        sheet = os.path.join(SHEET_DIR, "contact-sheet.png")
        subprocess.run(["montage", "-label", "%t"] + [os.path.join(SHEET_DIR, n) for n in names]
                       + ["-tile", "4x", "-geometry", "640x480+8+8", "-background", "#202020", "-fill", "#e0e0e0",
                          "-pointsize", "20", sheet], check=True)
        self.assertGreater(os.path.getsize(sheet), 100000)
        print("contact sheet: %s" % os.path.abspath(sheet))


if __name__ == "__main__":
    unittest.main()
