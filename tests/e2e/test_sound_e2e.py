"""Sound at start-up as a player meets it: missing or damaged music and effects end the
game with the fatal message, and a machine without audio runs the game silently."""
import unittest

from harness import GameTestCase


class SoundFiles(GameTestCase):
    def test_missing_or_damaged_sound_files_are_fatal(self):
        cases = [
            ("missing effect", "data/sfx/clic.wav", None,
             " Error: 'Couldn't Load Sample: data/sfx/clic.wav\n'\n", "Init Sound"),
            ("damaged effect", "data/sfx/menuchoix.wav", b"RIFF\x10\x00\x00\x00WAVEjunk",
             " Error: 'Couldn't Load Sample: data/sfx/menuchoix.wav\n'\n", "Init Sound"),
            ("missing menu music", "data/sfx/musicmenu.zik", None,
             " Error: 'Couldn't Load Module: data/sfx/musicmenu.zik\n'\n", "Play music"),
            ("damaged menu music", "data/sfx/musicmenu.zik", b"Extended Module: broken",
             " Error: 'Cannot Load Module: 'data/sfx/musicmenu.zik' \n mikmod said: '", "Play music"),
        ]
        for name, path, data, message, last_step in cases:
            with self.subTest(name):
                run = self.game()
                if data is None:
                    run.remove(path)
                else:
                    run.write(path, data)
                self.assertEqual(run.run_to_end(), 1)
                self.assertTrue(run.stderr.startswith(message), run.stderr)
                self.assertEqual(run.log_lines()[-1], last_step)

    def test_without_an_audio_device_the_game_runs_silently(self):
        run = self.game(env={"SDL_AUDIODRIVER": "no-such-driver"})
        # Without a device no sound file is even opened.
        run.remove("data/sfx/clic.wav")
        run.start()
        run.wait_for_start_up()
        run.find_window()
        run.terminate()
        self.assertEqual(run.wait(), 0, run.stderr)
        self.assertNotIn("Error", run.stderr)


if __name__ == "__main__":
    unittest.main()
