// The Windows entry point: a GUI-subsystem program, so no console opens; the command line is not
// read. Standard error still reaches whoever started the program with it redirected.

#include <windows.h>

#include "lib/start_application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return orvanta::start_application(); }
