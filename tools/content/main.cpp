// quorvane-content: builds the game's 3D content (theme models, textures, settings and the menu
// scene) from the generators in this folder.
#include <cstdio>
#include <cstring>

#include "app_icon.h"
#include "board_sample.h"
#include "menu_content.h"
#include "theme_content.h"
#include "title_cards.h"

namespace {

// Printed on stderr whenever the command word or the argument count matches none of the commands.
void usage() {
    fprintf(stderr,
            "usage: quorvane-content theme DIR            the first theme (3d/, texture/, theme.ini)\n"
            "       quorvane-content menu DIR LOGOFONT    the menu scene (models and images of data/gfx/2d)\n"
            "       quorvane-content sample FILE.3do FONT  a sample board of the first theme's pieces, to view\n"
            "       quorvane-content cards DIR FONTDIR    the intro's title cards logo1..3.png (DejaVu fonts)\n"
            "       quorvane-content icons DIR FONT       the desktop icon, DIR/NxN/apps/quorvane.png and\n"
            "                                             DIR/scalable/apps/quorvane.svg (DejaVu Sans Bold)\n");
}

}  // namespace

// Each command needs its exact argument count, and extra arguments fall through to usage. The exit
// code is 0 on success, 1 when the generator reports failure, and 2 for a bad command line.
int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "theme") == 0) return writeFirstTheme(argv[2]) ? 0 : 1;
    if (argc == 4 && strcmp(argv[1], "menu") == 0) return writeMenuScene(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && strcmp(argv[1], "cards") == 0) return writeTitleCards(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && strcmp(argv[1], "icons") == 0) return writeAppIcons(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && strcmp(argv[1], "sample") == 0) return writeBoardSample(argv[2], argv[3]) ? 0 : 1;
    usage();
    return 2;
}
