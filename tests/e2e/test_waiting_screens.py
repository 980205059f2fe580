"""What the screens that wait for the player say, and what a large screen shows: the prompt to
go on, the won level's summary, a wrong level code refused on its screen, the board framed
below the word list, and menus grown with the screen."""
import unittest

import test_records_and_slots as slots
from harness import GameTestCase
from screen import (big_message, bottom_line_shown, clusters, golden, hud_shown, hud_text, number_text, pixels_where,
                    pointer_at, purple, sandstone)



def warm_red(r, g, b):
    return r > 180 and r > b + 70 and g < 0.8 * r


def summary_shown(shot):
    """Under the message: labels left of the middle, figures in the numbers' warm colours right
    of it."""
    return (len(pixels_where(shot, hud_text, (0.25, 0.2, 0.5, 0.45), step=1)) > 80
            and len(pixels_where(shot, number_text, (0.5, 0.2, 0.7, 0.45), step=1)) > 30)


def menu_text(r, g, b):
    """The menu font's gradient, pale gold at the top to orange at the foot."""
    return r > 180 and g > 0.5 * r and b < 0.85 * r


def menu_ready(width, height, rgb):
    return len(pixels_where((width, height, rgb), purple, step=8)) > 1000


def configure(run, width, height):
    lines = run.read("config.ini").splitlines()
    lines = ["Width=%d" % width if l.startswith("Width=") else "Height=%d" % height if l.startswith("Height=") else l
             for l in lines]
    run.write("config.ini", "\n".join(lines) + "\n")


class WaitingScreens(GameTestCase):
    def corridor(self):
        """A game whose English set is six corridors, each solved by one slide."""
        return slots.RecordsAndSlots.corridor_game(self)

    def start(self, run):
        run.start()
        run.wait_for_start_up()
        run.find_window()
        # The menu takes keys once it has faded in, which is when it first draws the pointer.
        run.move_pointer(600, 20)
        run.wait_for_pixels(lambda *s: menu_ready(*s) and pointer_at(s, 600, 20))

    def test_level_start_and_level_won_say_how_to_go_on_and_the_won_level_is_summed_up(self):
        run = self.corridor()
        self.start(run)
        run.press_until("Return", big_message, "the level start screen", timeout=8)
        run.wait_for_pixels(lambda *s: big_message(s) and bottom_line_shown(s), timeout=30)
        run.key("space")
        run.wait_for_pixels(lambda *s: hud_shown(s) and not big_message(s) and not bottom_line_shown(s), timeout=30)
        # The corridor lies turned or mirrored: the arrow keys in turn until the one slide that
        # solves it; the won screen sums the level up at once and says how to go on after a while.
        solved = False
        for block in range(2):
            for key in ("Up", "Down", "Left", "Right"):
                run.key(key)
                try:
                    run.wait_for_pixels(lambda *s: big_message(s) and summary_shown(s), timeout=4)
                    solved = True
                    break
                except AssertionError:
                    pass
            if solved:
                break
            run.key("Tab")
        self.assertTrue(solved, "no slide solved the corridor")
        run.wait_for_pixels(lambda *s: summary_shown(s) and bottom_line_shown(s), timeout=30)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_a_wrong_level_code_is_refused_on_the_code_screen(self):
        run = self.game()
        self.start(run)
        run.key("Return")                               # Game
        run.key("Down")
        run.key("Return")                               # Level code
        typed = lambda s: len(pixels_where(s, golden, (0.3, 0.45, 0.7, 0.6), step=1)) > 100
        run.wait_for_pixels(lambda *s: typed(s))
        run.key("z", "z", "z", "z", "z", "Return")
        refused = run.wait_for_pixels(lambda *s: len(pixels_where(s, warm_red, (0.1, 0.62, 0.9, 0.8), step=1)) > 150)
        self.assertTrue(typed(refused), "the code screen stays, with the code typed")
        run.key("Escape")
        run.wait_for_pixels(lambda *s: not typed(s) and len(pixels_where(s, golden, (0.3, 0.1, 0.7, 0.45))) > 300)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_at_1280x1024_the_menu_is_grown_and_the_word_list_leaves_the_board_clear(self):
        run = self.game()
        configure(run, 1280, 1024)
        self.start(run)
        # The main page's labels under the highlighted first row: letters about twice as tall as
        # at 640 x 480 (16 pixels there).
        rows = (0.3, 0.66, 0.7, 0.95)
        menu = run.wait_for_pixels(lambda *s: len(pixels_where(s, menu_text, rows)) > 400)
        # Ten idle seconds on the main page start the demo, which shows the HUD too: the page is
        # left at once and measured afterwards, and a demo that began all the same is ended by
        # a key (the menu comes back with its idle time reset).
        if hud_shown(run.pixels()):
            run.key("space")
            run.wait_for_pixels(lambda *s: menu_ready(*s) and not hud_shown(s))
        # Game, Play: the level start screen (its message keeps its size, so it is told by the
        # HUD), which a click ends; in play the click at the corner does nothing.
        run.press_until("Return", hud_shown, "the level start screen", timeout=8)
        letters = clusters(pixels_where(menu, menu_text, rows, step=1), reach=2)
        tallest = max(max(p[1] for p in g) - min(p[1] for p in g) for g in letters if len(g) > 30)
        self.assertGreater(tallest, 26)
        run.click(5, 5)
        shot = run.wait_for_pixels(lambda *s: hud_shown(s) and not bottom_line_shown(s)
                                   and len(pixels_where(s, sandstone, (0.0, 0.25, 1.0, 1.0), step=4)) > 300,
                                   timeout=30)
        # The words stand in the middle third under the HUD's labels; no wall of the board there.
        words = pixels_where(shot, hud_text, (0.34, 0.1, 0.66, 0.3), step=1)
        self.assertGreater(len(words), 100)
        bottom = max(p[1] for p in words) / shot[1]
        self.assertLess(len(pixels_where(shot, sandstone, (0.3, 0.0, 0.7, bottom + 0.01), step=1)), 20)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
