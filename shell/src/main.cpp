/*
 * Hands control to start_application and returns its status as the exit code.
 */
#include "lib/start_application.h"

int main() { return orvanta::start_application(); }
