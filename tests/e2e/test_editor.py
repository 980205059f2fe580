"""The level editor as a designer uses it in supervisor mode: a wall drawn with the mouse, a word
moved with the keys, the set saved with F3 and checked by the level tool, the level tried with
F4 and the editor found again after Escape."""
import os
import subprocess
import time
import unittest

from harness import BUILD_DIR, GameTestCase
from screen import big_message, centroid, clusters, ivory, pixels_where, purple, sandstone

LEVEL_TOOL = os.path.join(BUILD_DIR, "quorvane-levels")
SUPERVISOR_CODE = "QVRN-EDIT7"
BOARD_BOX = (0.1, 0.15, 0.9, 0.8)  # clear of the editor's texts


def menu_ready(width, height, rgb):
    return len(pixels_where((width, height, rgb), purple, step=8)) > 1000


def letter_clusters(shot):
    """The ivory letter blocks as two rows (top and bottom half of the letters), each left to right."""
    found = clusters(pixels_where(shot, ivory, BOARD_BOX, step=2), reach=6)
    if not found:
        return [], []
    # Lit edges and faces apart from a letter's front make small clusters of their own.
    largest = max(len(c) for c in found)
    found = [c for c in found if len(c) > largest / 3]
    ys = [centroid(c)[1] for c in found]
    middle = (min(ys) + max(ys)) / 2
    top = sorted((c for c in found if centroid(c)[1] < middle), key=lambda c: centroid(c)[0])
    bottom = sorted((c for c in found if centroid(c)[1] >= middle), key=lambda c: centroid(c)[0])
    return top, bottom


def first_level(path):
    """The first level of a level file as the level tool prints it: grid rows and word lines."""
    out = subprocess.run([LEVEL_TOOL, "dump", path], check=True, stdout=subprocess.PIPE, text=True).stdout
    level = out.split("\nlevel\n")[1].split("\nlevel\n")[0]
    grid = level.split("grid\n")[1].split("\nend")[0].splitlines()
    words = [line for line in level.splitlines() if line.startswith("word ")]
    return grid, words


class Editor(GameTestCase):
    def stdout_has(self, run, line):
        with open(os.path.join(run.root, "stdout")) as f:
            return line in f.read().splitlines()

    def wait_for_stdout(self, run, line, timeout=60):
        deadline = time.time() + timeout
        while not self.stdout_has(run, line):
            if run.process.poll() is not None or time.time() > deadline:
                raise AssertionError("the game never printed %r" % line)
            time.sleep(0.05)

    def press_until_printed(self, run, key, line, tries=10):
        """Presses key until the game prints line: the menu takes no keys while it fades in."""
        for _ in range(tries):
            run.key(key)
            try:
                return self.wait_for_stdout(run, line, timeout=3)
            except AssertionError:
                pass
        raise AssertionError("%s never brought %r" % (key, line))

    def test_a_wall_and_a_moved_word_are_saved_and_the_level_is_tried(self):
        run = self.started(args=[SUPERVISOR_CODE])
        level_file = run.path("data/level/english.lvl")
        grid_before, words_before = first_level(level_file)
        self.assertIn("word CAT 2 2 across", words_before)
        run.wait_for_pixels(menu_ready)
        self.press_until_printed(run, "e", "Level editor")
        # Level 1: CAT over a wall, DOG below; the letter blocks show.
        shot = run.wait_for_pixels(lambda *s: [len(row) for row in letter_clusters(s)] == [3, 3])
        cat, dog = letter_clusters(shot)
        d, o = centroid(dog[0]), centroid(dog[1])
        # The floor cell left of the D: held left button there builds a wall.
        target = (int(2 * d[0] - o[0]), int(2 * d[1] - o[1]))
        near = (target[0] / shot[0] - 0.03, target[1] / shot[1] - 0.03, target[0] / shot[0] + 0.03,
                target[1] / shot[1] + 0.03)
        walls_before = len(pixels_where(shot, sandstone, near, step=1))
        run.move_pointer(*target)
        run.xdotool("mousedown", 1)
        run.wait_for_pixels(lambda *s: len(pixels_where(s, sandstone, near, step=1)) > walls_before + 100)
        run.xdotool("mouseup", 1)
        # Word mode, CAT (the first word) one row up: its letters rise on the screen.
        cat_y = centroid(cat[0])[1]
        run.key("F2")
        run.key("Up")
        run.wait_for_pixels(lambda *s: letter_clusters(s)[0] and centroid(letter_clusters(s)[0][0])[1] < cat_y - 10)
        run.key("F3")
        self.wait_for_stdout(run, "Level set saved to data/level/english.lvl")
        grid_after, words_after = first_level(level_file)
        self.assertIn("word CAT 2 1 across", words_after)
        self.assertEqual(sum(row.count("#") for row in grid_before) + 1, sum(row.count("#") for row in grid_after),
                         "\n".join(grid_after))
        self.assertEqual("##DOG.#", grid_after[5])
        check = subprocess.run([LEVEL_TOOL, "check", level_file], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True)
        self.assertEqual(0, check.returncode, check.stdout)
        # F4: the level as stored, in play after its start screen; Escape ends the try.
        run.key("F4")
        self.wait_for_stdout(run, "Trying level 1")
        run.wait_for_pixels(lambda *s: big_message(s))
        run.key("space")
        run.wait_for_pixels(lambda *s: not big_message(s))
        run.key("Escape")
        self.wait_for_stdout(run, "Back in the level editor")
        run.wait_for_pixels(lambda *s: [len(row) for row in letter_clusters(s)] == [3, 3])
        # Nothing unsaved: Escape leaves at once, back to the menu; the game then quits cleanly.
        run.key("Escape")
        self.wait_for_stdout(run, "Level editor closed")
        run.wait_for_pixels(menu_ready)
        run.terminate()
        self.assertEqual(0, run.wait(), run.stderr)
        self.assertEqual(grid_after, first_level(level_file)[0])

    def test_a_failed_save_is_reported_and_leaving_asks_once_about_the_unsaved_change(self):
        run = self.started(args=[SUPERVISOR_CODE])
        level_file = run.path("data/level/english.lvl")
        with open(level_file, "rb") as f:
            original = f.read()
        run.wait_for_pixels(menu_ready)
        self.press_until_printed(run, "e", "Level editor")
        shot = run.wait_for_pixels(lambda *s: [len(row) for row in letter_clusters(s)] == [3, 3])
        cat_y = centroid(letter_clusters(shot)[0][0])[1]
        run.key("F2")
        run.key("Up")
        run.wait_for_pixels(lambda *s: letter_clusters(s)[0] and centroid(letter_clusters(s)[0][0])[1] < cat_y - 10)
        # The set's file has become a folder: the save cannot replace it, and says so.
        os.remove(level_file)
        os.mkdir(level_file)
        run.key("F3")
        self.wait_for_stdout(run, "Couldn't save the level set to data/level/english.lvl")
        os.rmdir(level_file)
        with open(level_file, "wb") as f:
            f.write(original)
        # Escape with the change unsaved asks once; the second Escape leaves without saving.
        run.key("Escape")
        self.wait_for_stdout(run, "Unsaved changes: F3 saves them, Escape again leaves without saving")
        self.assertFalse(self.stdout_has(run, "Level editor closed"))
        run.key("Escape")
        self.wait_for_stdout(run, "Level editor closed")
        run.wait_for_pixels(menu_ready)
        run.terminate()
        self.assertEqual(0, run.wait(), run.stderr)
        with open(level_file, "rb") as f:
            self.assertEqual(original, f.read())
        self.assertEqual([], [name for name in os.listdir(run.path("data/level")) if name.startswith(".")],
                         "no temporary file is left beside the set")


if __name__ == "__main__":
    unittest.main()
