#pragma once

class QComboBox;

// The typing limit of an editable drop-down: a key pressed while the text is
// already longer than the limit cuts the text to the limit and is dropped.
// Text that reaches the box by other means (pasting, code) is left alone, so
// the save checks still measure it.
class TypingLimit
{
public:
    static void install(QComboBox *combo, int limit);
};
