"""A change of screen size while the game runs, made as a player makes it on the Options page:
the window takes the new size, the menu and then the board draw in it with their texts and
letters, and the size is in config.ini after quitting."""
import unittest

from harness import GameTestCase
from screen import TITLE, big_message, golden, hud_shown, letters_on_board, main_menu_shown, pixels_where, pointer_at, purple

POINTER = (600, 20)                 # off every menu row at both sizes


class ResolutionChange(GameTestCase):
    def change_to_800x600(self):
        """From the main menu to Options; "Resolution", the third row, one step right (640x480
        to 800x600); Up three times wraps round to "Back", which applies it."""
        run = self.started()
        self.assertEqual(run.window_size(), (640, 480))
        run.move_pointer(*POINTER)
        run.wait_for_pixels(lambda *s: main_menu_shown(s) and pointer_at(s, *POINTER))
        run.key("Down")
        run.key("Return")
        run.wait_for_pixels(lambda *s: len(pixels_where(s, golden, TITLE)) < 100)   # Options has no title
        for key in ("Down", "Down", "Right", "Up", "Up", "Up", "Return"):
            run.key(key)
        run.wait_for_window_size((800, 600))
        return run

    def test_the_menu_and_the_board_draw_at_the_new_size_and_it_is_kept(self):
        run = self.change_to_800x600()
        shot = run.wait_for_pixels(lambda *s: main_menu_shown(s) and pointer_at(s, *POINTER))
        self.assertEqual(shot[:2], (800, 600))
        # Game, Play: the level start screen, then the board with its letters at the new size.
        run.press_until("Return", big_message, "the level start screen")
        run.key("space")
        shot = run.wait_for_pixels(lambda *s: hud_shown(s) and not big_message(s) and letters_on_board(s))
        self.assertEqual(shot[:2], (800, 600))
        # Escape, "Quit" (the last row, one Up away) leaves the game for the records, Escape the
        # menu; on the main page Up wraps to "Quit".
        run.key("Escape")
        run.wait_for_pixels(lambda *s: len(pixels_where(s, purple, step=8)) > 1000 and not hud_shown(s))
        run.key("Up")
        run.key("Return")
        run.key("Escape")
        run.wait_for_pixels(lambda *s: main_menu_shown(s))
        run.key("Up")
        run.key("Return")
        self.assertEqual(run.wait(), 0, run.stderr)
        config = run.read("config.ini").splitlines()
        self.assertIn("Width=800", config)
        self.assertIn("Height=600", config)

    def test_after_the_change_the_close_button_still_quits_in_order(self):
        run = self.change_to_800x600()
        run.wait_for_pixels(lambda *s: main_menu_shown(s))
        self.assertEqual(run.xdotool("getwindowname", run.window).strip(), "Quorvane")
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertIn("Width=800", run.read("config.ini").splitlines())


if __name__ == "__main__":
    unittest.main()
