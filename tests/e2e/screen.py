"""What a player sees in a screenshot, told apart by colour: the golden selected block and big
messages, ivory blocks, the blue arrows, the sandstone walls, the purple menu backdrop."""


def pixels_where(shot, test, box=(0.0, 0.0, 1.0, 1.0), step=2):
    """(x, y) of every `step`-th pixel inside box (fractions of the window) for which test(r, g, b)."""
    width, height, rgb = shot
    x0, y0, x1, y1 = int(box[0] * width), int(box[1] * height), int(box[2] * width), int(box[3] * height)
    found = []
    for y in range(y0, y1, step):
        row = y * width * 3
        for x in range(x0, x1, step):
            p = row + x * 3
            if test(rgb[p], rgb[p + 1], rgb[p + 2]):
                found.append((x, y))
    return found


def golden(r, g, b):
    return r > 200 and 0.45 * r < g < 0.9 * r and b < 0.45 * r


def ivory(r, g, b):
    return r > 200 and g > 190 and b > 0.75 * r


def arrow_blue(r, g, b):
    return b > 170 and b > r + 25 and g > r


def sandstone(r, g, b):
    return r > 130 and r > b + 50 and g > b + 20 and r - g < 70


def purple(r, g, b):
    return b > r + 10 and r > g + 5 and b > 50


def centroid(points):
    if not points:
        return None
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def clusters(points, reach=12):
    """Groups points lying within `reach` pixels of each other; the groups, largest first."""
    groups = []
    for p in points:
        home = None
        for g in groups:
            if any(abs(p[0] - q[0]) <= reach and abs(p[1] - q[1]) <= reach for q in g[-40:]):
                home = g
                break
        if home is None:
            groups.append([p])
        else:
            home.append(p)
    return sorted(groups, key=len, reverse=True)


def hud_text(r, g, b):
    return b > 200 and r > 140 and g > 160 and b >= r


def bottom_line_shown(shot):
    """A line of small blue-white text along the bottom of the screen: the prompt of a waiting
    screen, or the demonstration's line."""
    return len(pixels_where(shot, hud_text, (0.15, 0.86, 0.85, 0.995), step=1)) > 80


def hud_shown(shot):
    """The HUD's "Level" label at the top left: play and its screens, never the menu."""
    return len(pixels_where(shot, hud_text, (0.0, 0.0, 0.33, 0.1), step=1)) > 60


def big_message(shot):
    """The big golden message over the board and its HUD, across the middle of the screen (level
    start) or under the HUD's top line (level won): one line of golden text far wider than any
    block (a golden selected block is about square)."""
    width, height = shot[0], shot[1]
    if not hud_shown(shot):
        return False
    for group in clusters(pixels_where(shot, golden, (0.1, 0.1, 0.9, 0.65)), reach=24):
        xs = [p[0] for p in group]
        ys = [p[1] for p in group]
        if max(xs) - min(xs) > 0.25 * width and max(ys) - min(ys) < 0.15 * height:
            return True
    return False


def number_text(r, g, b):
    """The warm gradient of the HUD numbers (white stars and the blue backdrop are not)."""
    return r > 240 and g > 120 and b < 0.8 * r


def text_pixels(shot, box):
    """The HUD number pixels of a box, as a set of (x, y)."""
    return set(pixels_where(shot, number_text, box, step=1))


def same_text(a, b):
    # Glyph edges blend with the turning sky behind the HUD: a few pixels flip from frame to frame.
    return len(a ^ b) <= 15


def span(points):
    """Width in pixels of what the points cover."""
    xs = [p[0] for p in points]
    return max(xs) - min(xs) + 1 if xs else 0


ROWS = (0.3, 0.53, 0.7, 0.95)       # the main page's rows, at any window size
TITLE = (0.3, 0.1, 0.7, 0.45)       # the title over the main and game pages
BOARD = (0.0, 0.22, 1.0, 1.0)       # the board, below the HUD


def pointer_at(shot, x, y):
    """The golden pointer drawn with its tip at (x, y): the menu has faded in and takes keys."""
    width, height = shot[0], shot[1]
    return len(pixels_where(shot, golden, (x / width, y / height, (x + 32) / width, (y + 32) / height), step=1)) > 20


def main_menu_shown(shot):
    """The purple scene with the golden title and the golden rows of the main page."""
    return (len(pixels_where(shot, purple, step=8)) > 1000 and len(pixels_where(shot, golden, TITLE)) > 300
            and len(pixels_where(shot, golden, ROWS)) > 100)


def letters_on_board(shot):
    """The board's walls and at least three ivory letters standing apart on it."""
    width = shot[0]
    letters = [group for group in clusters(pixels_where(shot, ivory, BOARD), reach=6)
               if max(p[0] for p in group) - min(p[0] for p in group) > 0.03 * width]
    return len(pixels_where(shot, sandstone, BOARD, step=4)) > 300 and len(letters) >= 3
