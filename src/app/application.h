// The program's spine: start-up in its fixed order, the main loop, the orderly shutdown,
// and the camera and light set-ups every screen shares.
#pragma once


// Runs the whole program; returns the process exit code.
int runProgram(int argc, char** argv);

// Start-up sequence; false at the first fatal step (which printed its own message).
bool initApplication();
// Runs frames until the player has quit and the fade-out has finished.
void runMainLoop();

// Sets the projection constants, opens the GL video mode and applies the light set-up.
bool openVideo(int width, int height);
