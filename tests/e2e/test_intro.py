"""The intro as a player meets it: the spinning logo, then the title pictures, each skipped by a
key, or all of it played through to the menu; the logo takes its colours from data/font.ini."""
import struct
import unittest
import zlib

from harness import GameTestCase
from screen import pixels_where, purple


def solid_png(rgb, width=64, height=48):
    """A PNG of one colour."""
    row = b"\x00" + bytes(rgb) * width
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def lit(r, g, b):
    return max(r, g, b) > 60


def black_share(shot):
    """Share of pure black pixels: the logo spins on a black screen, the pictures have none."""
    return len(pixels_where(shot, lambda r, g, b: max(r, g, b) <= 2, step=8)) / len(pixels_where(shot, lambda *p: True, step=8))


def logo_shown(*shot):
    return black_share(shot) > 0.4 and len(pixels_where(shot, lit, (0.2, 0.2, 0.8, 0.8), step=4)) > 150


def centre(shot):
    width, height, rgb = shot
    p = (height // 2 * width + width // 2) * 3
    return rgb[p], rgb[p + 1], rgb[p + 2]


def near(colour, target, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def menu_shown(*shot):
    return black_share(shot) < 0.2 and len(pixels_where(shot, purple, step=8)) > 1000


# Colours that tell the shipped pictures apart (the cube's three sides, the golden title, the
# ivory blocks).
def gold(r, g, b):
    return r > 170 and 0.45 * r < g < 0.95 * r and b < 0.6 * r


def blue(r, g, b):
    return b > 140 and b > r + 40 and g > r


def coral(r, g, b):
    return r > 110 and r > g + 40 and r > b + 40 and g < 0.7 * r


def ivory(r, g, b):
    return r > 195 and g > 180 and b > 130 and r >= b


def engine_card(shot):
    box = (0.3, 0.15, 0.7, 0.6)
    return (black_share(shot) < 0.05 and len(pixels_where(shot, blue, box, step=4)) > 100 and
            len(pixels_where(shot, coral, box, step=4)) > 100 and len(pixels_where(shot, gold, box, step=4)) > 100)


def title_card(shot):
    found = pixels_where(shot, gold, (0.0, 0.3, 1.0, 0.52), step=4)
    xs = [p[0] for p in found]
    return black_share(shot) < 0.05 and len(found) > 200 and max(xs) - min(xs) > 0.6 * shot[0]


def blocks_card(shot):
    return black_share(shot) < 0.05 and len(pixels_where(shot, ivory, (0.2, 0.15, 0.9, 0.65), step=4)) > 1000


class Intro(GameTestCase):
    def test_a_key_skips_the_logo_and_another_the_pictures(self):
        run = self.game()
        # Plain test pictures: the first in teal; the second and third, green and red, must
        # never show once a key has skipped the pictures.
        teal, green, red = (0, 160, 160), (0, 220, 0), (220, 0, 0)
        for name, colour in (("logo1", teal), ("logo2", green), ("logo3", red)):
            run.write("data/gfx/2d/%s.png" % name, solid_png(colour))
        run.start()
        run.wait_for_log("Logo Image")
        run.find_window()
        run.wait_for_pixels(logo_shown)
        run.key("space")
        # The logo goes at once: at most the frame or two in flight are still seen.
        seen_logo = []
        run.wait_for_pixels(lambda *s: seen_logo.append(logo_shown(*s)) or near(centre(s), teal, 12))
        self.assertLessEqual(sum(seen_logo), 3)
        self.assertNotIn("Init Font", run.log_lines())
        run.key("space")
        seen = []

        def until_past_intro(*shot):
            if "Init Font" in run.log_lines():
                return True
            seen.append(centre(shot))
            return False
        run.wait_for_pixels(until_past_intro)
        self.assertFalse([c for c in seen if c[1] > c[2] + 40 or c[0] > c[2] + 40], seen)
        lines = run.log_lines()
        self.assertEqual(lines[lines.index("Logo Image") + 1], "Init Font")
        run.wait_for_log("Ok")
        run.wait_for_pixels(menu_shown)
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(run.stderr, "")

    def test_left_alone_it_plays_the_logo_and_the_three_pictures_then_the_menu(self):
        run = self.game()
        run.start()
        run.wait_for_log("Logo Image")
        run.find_window()
        order = []
        # The menu's velvet is as purple as the title card's sky: it counts once start-up is over.
        screens = [("logo", lambda s: logo_shown(*s)), ("engine", engine_card), ("title", title_card),
                   ("blocks", blocks_card), ("menu", lambda s: "Ok" in run.log_lines() and menu_shown(*s))]

        def look(*shot):
            for name, shown in screens:
                if shown(shot) and (not order or order[-1] != name):
                    order.append(name)
            return order and order[-1] == "menu"
        run.wait_for_pixels(look, timeout=90)
        self.assertEqual(order, ["logo", "engine", "title", "blocks", "menu"])
        run.wait_for_log("Ok")
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_logo_objects_take_the_three_colours_of_font_ini(self):
        run = self.game()
        styles = run.read("data/font.ini")
        start = styles.index("[Logo]")
        run.write("data/font.ini", styles[:start] + "[Logo]\nColor1=1,0,0\nColor2=0,1,0\nColor3=0,0,1\n")
        run.start()
        run.wait_for_log("Logo Image")
        run.find_window()
        # Faces red, bevels green (sides blue); every lit pixel comes from one tinted spot, so its
        # two weaker channels are equal (the white-hot highlight) and the third leads.
        dominant = {0: 0, 1: 0, 2: 0}
        mixed = []
        frames = []

        def look(*shot):
            if not logo_shown(*shot):
                return False
            frames.append(1)
            for x, y in pixels_where(shot, lit, step=3):
                width, rgb = shot[0], shot[2]
                p = (y * width + x) * 3
                colour = rgb[p:p + 3]
                order = sorted(range(3), key=lambda c: colour[c])
                if colour[order[1]] - colour[order[0]] > 3:
                    mixed.append(tuple(colour))
                elif colour[order[2]] > colour[order[1]] + 40:
                    dominant[order[2]] += 1
            return len(frames) >= 5
        run.wait_for_pixels(look)
        self.assertFalse(mixed[:20], "%d pixels mix two tints" % len(mixed))
        self.assertGreater(dominant[0], 500)   # the faces
        self.assertGreater(dominant[1], 100)   # the bevels
        run.skip_intro()
        run.wait_for_log("Ok")
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_a_picture_that_cannot_be_read_stops_start_up(self):
        run = self.game()
        run.write("data/gfx/2d/logo2.png", b"not a picture")
        run.start()
        run.wait_for_log("Logo Image")
        run.find_window()
        run.wait_for_pixels(logo_shown)
        run.key("space")
        self.assertEqual(run.wait(), 1)
        self.assertEqual(run.stderr, "Couldn't load texture data/gfx/2d/logo2.png\n")
        self.assertEqual(run.log_lines()[-1], "Logo Image")

    def test_missing_pictures_are_skipped(self):
        run = self.game()
        for name in ("logo1", "logo2", "logo3"):
            run.remove("data/gfx/2d/%s.png" % name)
        run.start()
        run.wait_for_log("Logo Image")
        run.find_window()
        run.wait_for_pixels(logo_shown)
        run.key("space")
        run.wait_for_log("Init Font")
        run.wait_for_log("Ok")
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(run.stderr, "")


if __name__ == "__main__":
    unittest.main()
