"""The installed tree as a distribution's tools judge it: the program in bin/, the data in
share/quorvane/ with the defaults a first start copies and no config.ini (which would make the
game run from there), a valid desktop entry and AppStream file, a manual page without warnings,
and the icon at every usual size."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import install_game  # noqa: E402

APP_ID = "example.quorvane.Quorvane"
# Where the build puts the program and the data under the prefix (a distribution may move them).
BINDIR = os.environ.get("QV_INSTALL_BINDIR", "bin")
DATADIR = os.environ.get("QV_INSTALL_DATADIR", "share/quorvane")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    width, height = struct.unpack(">II", head[16:24])
    return width, height, head[25]     # colour type 6: RGBA


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="qv-install-")
        cls.prefix = install_game(os.path.join(cls.root, "usr"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def run_tool(self, *command):
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8"))

    def test_program_and_data(self):
        self.assertTrue(os.access(self.path(BINDIR, "quorvane"), os.X_OK))
        data = self.path(DATADIR)
        for name in ("game.ini", "default-config.ini", "data/font.ini", "data/text_en.txt", "data/level/english.lvl",
                     "data/gfx/theme1/theme.ini", "data/gfx/2d/logo.3do"):
            self.assertTrue(os.path.isfile(os.path.join(data, name)), name)
        self.assertFalse(os.path.exists(os.path.join(data, "config.ini")))
        with open(os.path.join(data, "default-config.ini")) as f:
            self.assertIn("Lang=en", f.read().splitlines())

    def test_desktop_entry_validates(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        result = self.run_tool("desktop-file-validate", entry)
        self.assertEqual((result.returncode, result.stdout), (0, ""))
        with open(entry) as f:
            lines = f.read().splitlines()
        self.assertIn("Exec=quorvane", lines)
        self.assertIn("Icon=quorvane", lines)

    def test_appstream_metadata_validates(self):
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        result = self.run_tool("appstreamcli", "validate", "--no-net", metainfo)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertNotIn("W:", result.stdout)
        root = ElementTree.parse(metainfo).getroot()
        self.assertEqual(root.findtext("launchable"), APP_ID + ".desktop")
        self.assertEqual(root.find("content_rating").get("type"), "oars-1.1")
        captions = [s.findtext("caption") for s in root.iter("screenshot")]
        self.assertTrue(captions and all(captions), captions)

    def test_manual_page_formats_without_warnings(self):
        page = self.path("share", "man", "man6", "quorvane.6")
        result = self.run_tool("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", page)
        self.assertEqual(result.returncode, 0)
        text = re.sub(".\x08", "", result.stdout)      # the overstrikes of bold and underline
        self.assertNotIn("warning", text)
        for heading in ("OPTIONS", "FILES", "XDG_CONFIG_HOME", "[Supervisor]", "default-config.ini"):
            self.assertIn(heading, text)

    def test_icons_at_every_size(self):
        for size in ICON_SIZES:
            icon = self.path("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "quorvane.png")
            self.assertEqual(png_size(icon), (size, size, 6), icon)
        svg = self.path("share", "icons", "hicolor", "scalable", "apps", "quorvane.svg")
        root = ElementTree.parse(svg).getroot()
        self.assertEqual(root.get("viewBox"), "0 0 512 512")
        self.assertTrue(any(p.get("d", "").startswith(" M") for p in root.iter("{http://www.w3.org/2000/svg}path")))


if __name__ == "__main__":
    unittest.main()
