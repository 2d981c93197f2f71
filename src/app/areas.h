#pragma once

// Every area hands what it offers to the shared layers once: its screens to
// the screen registry, the computations its layouts need to the report
// preparations. The desktop program, the set-up tool and the test helper call
// it at start.
void registerAreas();
