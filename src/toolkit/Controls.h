#pragma once

// The simple controls, for a window that places them all: text box, label, command
// button and frame, with the program's face and placement in twips.
#include "CommandButton.h"
#include "Frame.h"
#include "Label.h"
#include "ProgramFont.h"
#include "TextBox.h"
#include "Window.h"
