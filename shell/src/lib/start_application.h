#pragma once

namespace orvanta {

// The program's start routine: registers what the program adds to the window shell, builds the
// context on its own thread, builds the application and runs its event loop. Returns the loop's
// exit status; a fatal stop ends the process with 101 instead.
int start_application();

}  // namespace orvanta
