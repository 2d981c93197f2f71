#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// One owner per table: the owner files of src/schema/ say which folder owns
// their tables and who else may name them in SQL; every other file of src/
// that names a table in SQL is a problem. Read by tst_tableowners, on the
// tree and on small made-up trees.
namespace TableOwners {

struct Declaration
{
    QString file;        // the owner file, relative to src/
    QString owner;       // a folder of src/
    QStringList readers; // folders, folder/file.cpp, or the group words
    QStringList untilMoved;
    QStringList tables;
};

struct Scan
{
    QList<Declaration> declarations;
    QMap<QString, QStringList> groups; // "preparations", "whole-store" -> readers
    QStringList problems;             // "src/<file>: <table> (owner <folder>)" and declaration faults
};

// Reads the declarations of <src>/schema/*.cpp and the group lines of
// <src>/schema/tables.h, then every .cpp, .h and .rpt file of <src>.
Scan check(const QString &src);

// The string literals of C++ text, comments left out and literals that
// follow one another joined, as the compiler joins them.
QStringList literals(const QString &cppText);

// True when `text` is SQL naming `table`: the text is the table's name
// itself (as the store helpers take it), or a statement that names it as a
// word, in any letter case.
bool namesTable(const QString &text, const QString &table);

} // namespace TableOwners
