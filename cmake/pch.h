// The Qt headers nearly every file of the program includes. Precompiled once
// and shared by every target (see QUELLORA_PCH in CMakeLists.txt).
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>
