#pragma once

// Hands the import window to the screen catalogue.
void registerImportingScreens();
