"""Start-up, quitting and the start-up errors, as a player meets them."""
import os
import signal
import time
import unittest
import zipfile

from harness import GameTestCase
from screen import pixels_where, purple

HEADER = ["PRAVEL3D : Test ", ""]


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


class NormalRun(GameTestCase):
    def test_start_then_sigterm_quits_in_order_and_writes_config_back(self):
        run = self.started()
        shipped = run.read("config.ini").splitlines()
        self.assertEqual(run.log_lines()[:2], HEADER)
        self.assertEqual(run.log_lines()[-1], "Ok")
        self.assertEqual(run.window_size(), (640, 480))
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(run.stderr, "")
        self.assertIn("Quorvane", run.stdout.splitlines()[0])
        self.assertNotIn("Mode Superviseur !", run.stdout)
        # Written back as it was read: same order, comment lines kept.
        self.assertEqual(run.read("config.ini").splitlines(), shipped)
        self.assertTrue(run.exists("save") and run.exists("capture"))

    def test_a_hang_up_quits_in_order_and_leftovers_of_killed_writes_are_removed(self):
        run = self.game()
        old = time.time() - 3600
        # Temporary files of writes killed half-way; the young one may be another copy's write.
        leftovers = {".score.zev.Ab12Cd": old, ".config.ini.zz9Y8x": old, "save/.save03.zev.Qq1Ww2": old,
                     ".score.zev.Young1": time.time()}
        os.makedirs(run.path("save"), exist_ok=True)
        for name, when in leftovers.items():
            run.write(name, "half")
            os.utime(run.path(name), (when, when))
        run.start()
        run.wait_for_start_up()
        self.assertEqual([n for n in leftovers if run.exists(n)], [".score.zev.Young1"])
        run.process.send_signal(signal.SIGHUP)
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertEqual(run.stderr, "")
        self.assertTrue(run.exists("score.zev"), "scores written by the orderly shutdown")

    def test_window_close_button_quits_in_order(self):
        run = self.started()
        run.write("config.ini", run.read("config.ini").replace("Music=1", "music=0"))  # read at start: unchanged
        run.key("space")
        run.click(320, 240)
        run.close_window()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertIn("Music=1", run.read("config.ini"))

    def test_chosen_settings_survive_a_restart(self):
        run = self.game()
        run.write("config.ini", "width=800\nHeight=600\nSpeed=0\nLang=en\n")
        run.start()
        run.wait_for_start_up()
        self.assertEqual(run.window_size(), (800, 600))
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        # Only the keys the file had are written; the lower-case name keeps its case.
        self.assertEqual(run.read("config.ini"), "width=800\nHeight=600\nSpeed=1\nLang=en\n")


class ArchivedData(GameTestCase):
    def test_fonts_and_text_styles_can_live_in_a_zip_archive(self):
        run = self.game()
        styles = run.read("data/font.ini")
        with zipfile.ZipFile(run.path("data/pack.zip"), "w", zipfile.ZIP_DEFLATED) as pack:
            for name in sorted(os.listdir(run.path("data"))):
                if name.endswith(".ttf"):
                    pack.write(run.path("data/" + name), "fonts/" + name)
                    run.remove("data/" + name)
        run.write("data/font.ini", styles.replace("Font=data/", "Font=zip:data/pack.zip,fonts/"))
        run.start()
        run.wait_for_start_up()
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)

    def test_missing_font_stops_start_up_with_one_line(self):
        run = self.game()
        run.remove("data/DejaVuSansMono-Bold.ttf")
        self.assertEqual(run.run_to_end(), 1)
        self.assertEqual(run.stderr,
                         "openStyleFonts: FontGameSmallNumber: cannot open font file 'data/DejaVuSansMono-Bold.ttf' at size 18\n")
        self.assertEqual(run.log_lines()[-1], "Init Font")


class Supervisor(GameTestCase):
    def supervisor_line(self, args, code=None):
        run = self.game(args)
        if code is not None:
            run.write("game.ini", "[Path]\nGamePath=./\n[Supervisor]\nCode=%s\n" % code)
        run.start()
        run.wait_for_start_up()
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        return "Mode Superviseur !" in run.stdout

    def test_only_a_single_argument_matching_ten_characters(self):
        cases = [
            ((), "ABCDEFGHIJ", False),
            (("ABCDEFGHIJ",), "ABCDEFGHIJ", True),
            (("ABCDEFGHIJ-and-more",), "ABCDEFGHIJ", True),
            (("ABCDEFGHIX",), "ABCDEFGHIJ", False),
            (("ABCDEFGHIJ", "extra"), "ABCDEFGHIJ", False),
            (("",), "", False),
        ]
        for args, code, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(self.supervisor_line(args, code), expected)


class StartupErrors(GameTestCase):
    def test_missing_config_is_fatal(self):
        run = self.game()
        run.remove("config.ini")
        self.assertEqual(run.run_to_end(), 1)
        self.assertEqual(run.stderr, " Error: 'Cannot Load : config.ini'\n")
        self.assertEqual(run.log_lines(), HEADER)
        self.assertFalse(run.exists("config.ini"))

    def test_language_file_faults_stop_start_up_in_order(self):
        good = self.game().read("data/text_en.txt", "rb")
        text = good[2:].decode("utf-16-le")
        cases = [
            ("missing", None, "Langage File data/text_en.txt not found"),
            ("utf-8", text.encode("utf-8"),
             "data/text_en.txt : Not a Unicode UTF16 File\nLangage File data/text_en.txt not found"),
            ("key missing", utf16(text.replace("\r\nMoves=Moves", "")),
             "Couldn't read Key 'Moves' in langage File data/text_en.txt\n"),
            ("truncated", good[:len(good) // 3], "Couldn't read Key"),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                run = self.game()
                if data is None:
                    run.remove("data/text_en.txt")
                else:
                    run.write("data/text_en.txt", data)
                self.assertEqual(run.run_to_end(), 1)
                self.assertTrue(run.stderr.startswith(expected), run.stderr)
                self.assertEqual(run.log_lines(), HEADER)
                # The orderly shutdown still wrote the settings back.
                self.assertIn("Lang=en", run.read("config.ini").splitlines())

    def test_settings_that_cannot_be_written_back_say_so_on_the_menu(self):
        """A setting brought into range is written back at once; when that write fails (here no
        file may grow: the size limit is 0), the menu says why in red at its foot and the game
        runs on."""
        run = self.game()
        lines = [l for l in run.read("config.ini").splitlines() if not l.startswith("DetailLetter=")]
        run.write("config.ini", "\n".join(lines + ["DetailLetter=100000"]) + "\n")
        run.command = ["sh", "-c", 'trap "" XFSZ; ulimit -f 0; exec "$0"'] + run.command
        run.start()
        run.find_window()

        def warning(r, g, b):
            return r > 200 and 60 < b < 0.75 * r and g < 0.8 * r and g - b < 50

        def notice_shown(shot):
            return len(pixels_where(shot, purple, step=8)) > 1000 and \
                len(pixels_where(shot, warning, (0.1, 0.8, 0.9, 0.95), step=1)) > 60

        run.press_until("space", notice_shown, "the settings' failure on the menu", tries=20, timeout=3)
        # (Standard error is a file too, which the limit keeps empty.)
        self.assertIn("DetailLetter=100000", run.read("config.ini"))
        run.terminate()
        run.wait()

    def test_unusable_settings_fall_back_to_what_works_and_are_written_back(self):
        """A level set that cannot be loaded, one that does not exist, a language without its file and a
        value out of range no longer end every start: the game starts on what works, says so in one
        line each, and config.ini takes the working values at once."""
        cases = [
            ("truncated file", "LangLevel=1\nLang=en\n", 100,
             ["loadLevelFile: data/level/english.lvl: level 0: file is truncated",
              "config.ini: LangLevel=1 cannot be used; using level set 0"]),
            ("missing file", "LangLevel=1\nLang=en\n", 0,
             ["Couldn't load level file data/level/english.lvl",
              "config.ini: LangLevel=1 cannot be used; using level set 0"]),
            ("no such level set, no such language", "LangLevel=99\nLang=xx\nDetailLetter=100000\n", None,
             ["config.ini: DetailLetter=100000 is outside 0..3; using 3",
              "config.ini: Lang=xx cannot be used",
              "config.ini: LangLevel=99 names no level set; using level set 0"]),
        ]
        for name, config, keep, expected in cases:
            with self.subTest(name):
                run = self.game()
                run.write("config.ini", config)
                if keep == 0:
                    run.remove("data/level/english.lvl")
                elif keep:
                    run.write("data/level/english.lvl", run.read("data/level/english.lvl", "rb")[:keep])
                run.start()
                run.wait_for_start_up()
                said = run.stderr_now().splitlines()
                self.assertEqual(len(said), len(expected), said)
                for line, start in zip(said, expected):
                    self.assertTrue(line.startswith(start), said)
                written = run.read("config.ini").splitlines()
                self.assertIn("LangLevel=0", written)
                self.assertNotIn("Lang=xx", written)
                self.assertNotIn("DetailLetter=100000", written)
                run.terminate()
                self.assertEqual(run.wait(), 0, run.stderr)

    def test_no_usable_level_set_stops_at_init_level(self):
        run = self.game()
        run.write("config.ini", "LangLevel=1\nLang=en\n")
        for name in os.listdir(run.path("data/level")):
            if name.endswith(".lvl"):
                run.remove("data/level/" + name)
        self.assertEqual(run.run_to_end(), 1)
        self.assertEqual(run.log_lines()[-1], "Init Level")
        self.assertIn("Couldn't load level file data/level/french.lvl", run.stderr)

    def test_damaged_score_file_gives_the_default_table(self):
        run = self.game()
        run.write("score.zev", b"abc")
        run.start()
        run.wait_for_start_up()
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        scores = run.read("score.zev", "rb")
        self.assertEqual(len(scores), 150)
        self.assertEqual(scores[:25], b"ZEV GAMES" + bytes(12) + (10000).to_bytes(4, "little"))

    def test_a_screen_size_the_options_cannot_give_is_brought_into_range(self):
        # Width=0 once made the video mode fail at every start; it is now bounded before it opens.
        run = self.game()
        run.write("config.ini", "Width=0\nHeight=768\nLang=en\n")
        run.start()
        run.wait_for_start_up()
        self.assertEqual(run.stderr_now(), "config.ini: Width=0 is outside 640..1280; using 640\n")
        self.assertEqual(run.read("config.ini"), "Width=640\nHeight=768\nLang=en\n")
        self.assertEqual(run.window_size(), (640, 768))
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
