// The intro at start-up: the spinning 3D logo, then the title pictures with their cross-fades.
#pragma once

class GLBitmap2D;

// Plays the whole intro in the open window: the logo flies in spinning, rests and fades to
// black (a key release ends it after the frame), then data/gfx/2d/logo1..3.png fade in and out
// one after the other (a key release skips the rest; missing pictures are skipped). Leaves the
// materials LOGO1..LOGO3 in the library and releases everything else it made. false only when
// a picture that exists cannot be loaded or uploaded (after its message).
bool playIntro();

// Fades over `duration` ticks from picture `from` to picture `to` (either may be null, both
// may be the same picture), restarting the frame clock. true after the last frame; false as
// soon as a key is released (or the program is asked to quit), so the caller stops.
bool crossFade(GLBitmap2D* from, GLBitmap2D* to, float duration);
