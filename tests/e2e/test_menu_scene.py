"""The menu scene a player sees at start-up, and what happens when its models are missing."""
import unittest

from harness import GameTestCase


def region_stats(width, height, rgb, x0, y0, x1, y1):
    """Mean brightness and the number of distinct colours of a rectangle of the window."""
    total, colours = 0, set()
    for y in range(int(y0 * height), int(y1 * height)):
        row = y * width * 3
        for x in range(int(x0 * width), int(x1 * width)):
            p = row + x * 3
            pixel = rgb[p:p + 3]
            total += sum(pixel)
            colours.add(bytes(pixel))
    count = (int(y1 * height) - int(y0 * height)) * (int(x1 * width) - int(x0 * width))
    return total / (3.0 * count), len(colours)


def menu_shown(width, height, rgb):
    brightness, colours = region_stats(width, height, rgb, 0.0, 0.0, 1.0, 1.0)
    return brightness > 25 and colours > 200


class MenuScene(GameTestCase):
    def test_start_up_loads_the_scene_in_order_and_the_menu_shows_it(self):
        run = self.started()
        lines = run.log_lines()
        order = ["Init Font", "Init Pravel3D", "Init list theme", "Init Level", "Init Scores", "Init Sound",
                 "Play music", "init font 3D", "Ok"]
        self.assertEqual([line for line in lines if line in order], order)
        width, height, rgb = run.wait_for_pixels(menu_shown)
        # The title stands out in the upper middle: brighter and more varied than the corners.
        title, title_colours = region_stats(width, height, rgb, 0.35, 0.15, 0.65, 0.45)
        corner, _ = region_stats(width, height, rgb, 0.0, 0.85, 0.15, 1.0)
        self.assertGreater(title_colours, 100)
        self.assertNotAlmostEqual(title, corner, delta=5)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(run.stderr, "")

    def test_missing_menu_model_stops_start_up_with_one_line(self):
        for name in ("fondmenumorph.3do", "logo.3do"):
            with self.subTest(name):
                run = self.game()
                run.remove("data/gfx/2d/" + name)
                self.assertEqual(run.run_to_end(), 1)
                self.assertEqual(run.stderr.strip().splitlines()[-1], "Couldn't load 3D Objet " + name)
                self.assertEqual(run.log_lines()[-1], "Init Pravel3D")

    def test_damaged_title_model_is_refused_without_a_crash(self):
        run = self.game()
        data = run.read("data/gfx/2d/logo.3do", "rb")
        run.write("data/gfx/2d/logo.3do", data[:len(data) // 3])
        self.assertEqual(run.run_to_end(), 1)
        self.assertIn("Couldn't load 3D Objet logo.3do", run.stderr)


if __name__ == "__main__":
    unittest.main()
