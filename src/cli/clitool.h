#pragma once
#include <QStringList>

namespace Cli {
// Runs one command line (arguments()[0] is the program); returns the exit code.
int run(const QStringList &args);
}
