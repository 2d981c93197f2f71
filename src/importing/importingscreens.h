#pragma once
#include "shell/screenregistry.h"

// The import window's entry: what the shell builds its catalogue, menu and
// access from, and the window's name and caption.
namespace ImportingScreens {
extern const ScreenEntry import; // frm_import
}

// Hands the import window to the screen catalogue.
void registerImportingScreens();
