#pragma once
// The answer shapes and their value types under the name the engines include them by.
#include "bridge/commands/answer_shape.h"
