"""The interface language chosen in the options: the menus change at once, config.ini keeps
it, and a game started in Spanish runs."""
import unittest

from harness import GameTestCase
from screen import big_message, golden, pixels_where, purple


def menu_ready(width, height, rgb):
    return len(pixels_where((width, height, rgb), purple, step=8)) > 1000


def pointer_shown(shot):
    """The pointer is first drawn once the menu takes input (after its fade-in)."""
    width, height = shot[0], shot[1]
    return len(pixels_where(shot, golden, (0, 0, 40 / width, 40 / height), step=1)) > 20


def labels(shot, box):
    return len(pixels_where(shot, golden, box, step=2))


# The Options page's left half, where the option labels stand.
OPTION_LABELS = (0.0, 0.0, 0.5, 0.95)


class InterfaceLanguage(GameTestCase):
    def options_page(self, run):
        run.xdotool("mousemove", "--window", run.window, 5, 5)
        run.wait_for_pixels(lambda *s: menu_ready(*s) and pointer_shown(s))
        run.key("Down", "Return")              # Options
        run.wait_for_pixels(lambda *s: labels(s, OPTION_LABELS) > 300, timeout=30)

    def test_choosing_spanish_relabels_the_menus_and_is_kept_for_the_next_start(self):
        run = self.started()
        self.assertIn("Lang=en", run.read("config.ini"))
        self.options_page(run)
        before = run.pixels()
        run.keep("options-en.png")
        run.key("Up", "Up", "Right", "Right")  # the language row above Back: English, Français, Español
        run.wait_for_log("Language es")
        after = run.wait_for_pixels(lambda *s: s[2] != before[2] and labels(s, OPTION_LABELS) > 300, timeout=30)
        run.keep("options-es.png")
        # Spanish labels are other words: the golden label pixels of the left half differ.
        self.assertNotEqual(pixels_where(before, golden, OPTION_LABELS, step=2),
                            pixels_where(after, golden, OPTION_LABELS, step=2))
        run.key("Escape", "Up", "Return")      # back to the main page, Salir
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertIn("Lang=es", run.read("config.ini"))

        again = self.game()
        again.write("config.ini", run.read("config.ini"))
        again.start()
        again.wait_for_start_up()
        again.find_window()
        again.xdotool("mousemove", "--window", again.window, 5, 5)
        again.wait_for_pixels(lambda *s: menu_ready(*s) and pointer_shown(s))
        again.key("Return", "Return")          # Partida, Jugar
        again.wait_for_pixels(lambda *s: big_message(s), timeout=60)
        again.keep("level-start-es.png")
        self.assertNotIn("Couldn't", again.stderr)


if __name__ == "__main__":
    unittest.main()
