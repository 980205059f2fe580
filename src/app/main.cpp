// Entry point of Quorvane.
#include "app/application.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
