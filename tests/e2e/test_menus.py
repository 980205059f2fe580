"""The menus as a player drives them, judged by what the window shows and by config.ini."""
import unittest

from harness import GameTestCase
from screen import big_message, golden, pixels_where, purple

ROWS = (0.3, 0.53, 0.7, 0.95)     # where the main page's five rows stand at 640 x 480
TITLE = (0.3, 0.1, 0.7, 0.45)     # the title over the main and game pages


def menu_ready(width, height, rgb):
    return len(pixels_where((width, height, rgb), purple, step=8)) > 1000


def pointer_shown(shot):
    width, height = shot[0], shot[1]
    return len(pixels_where(shot, golden, (0, 0, 40 / width, 40 / height), step=1)) > 20


def labels(shot, box=ROWS):
    return len(pixels_where(shot, golden, box, step=2))


class Menus(GameTestCase):
    def menu(self):
        """The main menu once it takes input: keys count only after the fade-in, which is when
        the pointer is first drawn (here at the top left, off every row)."""
        run = self.started()
        run.xdotool("mousemove", "--window", run.window, 5, 5)
        run.wait_for_pixels(lambda *s: menu_ready(*s) and pointer_shown(s))
        return run

    def keys(self, run, *keys):
        for key in keys:
            run.key(key)

    def escape_to_pause_menu(self, run):
        """From the level start screen into play, then the in-game menu. The start screen ends
        on a key release and drains the queue with it: an Escape sent right after may go too,
        so it is sent again until the menu shows."""
        run.key("space")
        run.wait_for_pixels(lambda *s: not big_message(s), timeout=30)
        run.press_until("Escape", lambda s: menu_ready(*s), "the in-game menu", tries=3, timeout=10)

    def quit_from_main(self, run):
        """Up from the first row wraps to Quit; Return quits in order."""
        self.keys(run, "Up", "Return")
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_down_wraps_from_the_last_row_to_the_first_and_up_from_the_first_to_quit(self):
        run = self.menu()
        # Five Downs come back to "Game"; Return opens it and Return again plays.
        self.keys(run, "Down", "Down", "Down", "Down", "Down", "Return", "Return")
        run.wait_for_pixels(lambda *s: big_message(s), timeout=30)
        self.escape_to_pause_menu(run)          # the in-game menu: Play, Load, Save, Hint, Quit
        self.keys(run, "Up", "Return")          # Quit abandons the game: the records, then the menu
        run.key("Escape")
        run.wait_for_pixels(lambda *s: labels(s, TITLE) > 300 and menu_ready(*s), timeout=30)
        self.quit_from_main(run)

    def test_options_stepped_by_clicks_last_after_quit(self):
        run = self.menu()
        mirror_shipped = "Reflect=1" in run.read("config.ini").splitlines()
        run.click(320, 264 + 36 + 18)           # the "Options" row
        run.wait_for_pixels(lambda *s: labels(s, TITLE) < 100, timeout=30)   # no title on Options
        # Rows of the Options page start at 480 - 13 x 36 = 12; a click on an option steps it:
        # "Difficulty" from Easy to Normal, "Reflet" to the other of ON and OFF (wrapping).
        run.click(320, 12 + 36 + 18)
        run.click(320, 12 + 3 * 36 + 18)
        run.xdotool("mousemove", "--window", run.window, 5, 5)
        run.key("Escape")
        run.wait_for_pixels(lambda *s: labels(s, TITLE) > 300, timeout=30)
        self.quit_from_main(run)
        config = run.read("config.ini")
        self.assertIn("Difficulty=1", config)
        self.assertIn("Reflect=%d" % (0 if mirror_shipped else 1), config.splitlines())

    def test_a_french_code_typed_with_the_english_set_switches_the_level_set(self):
        run = self.menu()
        self.assertIn("LangLevel=1", run.read("config.ini"))
        self.keys(run, "Return", "Down", "Return")          # Game, Code
        # The code screen: its five golden letter cells, without the title. Letters typed before
        # it opens would be lost, and it keeps a wrong code on screen.
        run.wait_for_pixels(lambda *s: labels(s, TITLE) < 100
                            and len(pixels_where(s, golden, (0.3, 0.45, 0.7, 0.6), step=1)) > 100, timeout=30)
        self.keys(run, "k", "a", "p", "l", "o", "Return")   # the first French level
        run.wait_for_pixels(lambda *s: big_message(s), timeout=30)
        self.escape_to_pause_menu(run)
        self.keys(run, "Up", "Return", "Escape")
        run.wait_for_pixels(lambda *s: labels(s, TITLE) > 300 and menu_ready(*s), timeout=30)
        self.quit_from_main(run)
        self.assertIn("LangLevel=0", run.read("config.ini"))

    def test_credits_scroll_and_a_key_returns_to_the_menu(self):
        run = self.menu()
        self.keys(run, "Down", "Down", "Down", "Return")    # About
        run.wait_for_pixels(lambda *s: labels(s) < 40, timeout=30)         # the rows are gone
        first = run.pixels()
        run.wait_for_pixels(lambda *s: s[2] != first[2], timeout=30)        # and the lines move
        run.key("space")
        run.wait_for_pixels(lambda *s: labels(s) > 100, timeout=30)        # the rows again
        self.keys(run, "Down", "Return")        # "About" is still highlighted: the next row quits
        self.assertEqual(run.wait(), 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
