#pragma once

// Every area's screens, handed to the screen registry once. The desktop
// program calls it before the login window; tests that walk the menu too.
void registerAllScreens();
