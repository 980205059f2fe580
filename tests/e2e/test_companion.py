"""The solver at the player's side: the par on the level start screen and under the move
counter, and the hint (H) that selects the block of the next move, charges for it, and plays
it when pressed again, until the level is solved."""
import unittest

from harness import GameTestCase
from screen import big_message, centroid, clusters, golden, hud_text, pixels_where, same_text, span, text_pixels


# Six copies of a shelf with CAT on it: every scrambled start is solved in a few slides.
SHELF = "\n".join("level\ncode %s\ngrid\n#######\n#.....#\n#.CAT.#\n#.###.#\n#######\nend\nword CAT 2 2 across\n" % code
                  for code in ("ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY", "ZABCD"))

MOVES_BOX = (0.66, 0.08, 0.99, 0.15)   # the move counter under "Moves"
PAR_BOX = (0.66, 0.15, 0.99, 0.22)     # the par line under the move counter
START_PAR_BOX = (0.2, 0.6, 0.8, 0.68)  # the par line under the level code on the start screen
BOARD_BOX = (0.0, 0.22, 1.0, 1.0)


def hud_pixels(shot, box):
    return set(pixels_where(shot, hud_text, box, step=1))


def selected_block(shot):
    groups = clusters(pixels_where(shot, golden, BOARD_BOX))
    return centroid(groups[0]) if groups else None


class Companion(GameTestCase):
    def test_par_shows_and_hints_solve_the_level(self):
        run = self.game()
        run.build_level_set(SHELF)
        run.start()
        run.wait_for_start_up()
        run.find_window()
        run.press_until("Return", big_message, "the level start screen", timeout=8)
        # The par is searched while the start screen shows, and appears under the level code.
        run.wait_for_pixels(lambda *s: len(hud_pixels(s, START_PAR_BOX)) > 40, timeout=60)
        run.keep("start.png")
        run.key("space")
        shot = run.wait_for_pixels(lambda *s: not big_message(s) and len(hud_pixels(s, PAR_BOX)) > 40)
        before = text_pixels(shot, MOVES_BOX)
        one_digit = span(before)
        # H: the hinted block is selected and the hint costs moves (the counter grows to two digits).
        run.key("h")
        shot = run.wait_for_pixels(lambda *s: span(text_pixels(s, MOVES_BOX)) > 1.5 * one_digit, timeout=30)
        self.assertIsNotNone(selected_block(shot))
        run.keep("hint.png")
        # H again and again plays the hinted slides and asks for the next ones, until solved.
        for attempt in range(40):
            run.key("h")
            try:
                run.wait_for_pixels(lambda *s: big_message(s), timeout=2)
                break
            except AssertionError:
                self.assertLess(attempt, 39, "pressing H never solved the level")
        run.keep("won.png")
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
