#pragma once
#include <QString>
#include <functional>

// How a long report preparation tells the screen where it is: a status text
// and a running count. A negative count means the preparation has ended and
// the status can be hidden. Called at the start, every few hundred steps and
// at the end, never for every row, so a large firm is not slowed by repaints.
using PreparationProgress = std::function<void(const QString &status, int count)>;

namespace PreparationSteps {
// How many steps pass between two reports of the running count.
constexpr int kReportEvery = 500;
inline bool due(int count) { return count == 1 || count % kReportEvery == 0; }
} // namespace PreparationSteps
