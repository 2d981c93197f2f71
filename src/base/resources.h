#pragma once

// The built-in files (user guide, report layouts) live in the static library;
// a static library's resources must be registered explicitly before use.
void initQuelloraResources();
