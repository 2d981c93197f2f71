#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The cells of a file to import, read as texts: a CSV file (UTF-8, fields
// separated by commas or by semicolons) or the first sheet of an XLSX
// workbook. Nothing is interpreted here beyond turning the cells into text.
//
// A file is a stranger's: whatever it holds, reading it takes a bounded
// amount of memory. A file beyond one of the limits below is refused whole,
// with a message naming the limit, before it fills the memory; within them
// the reading stays well under 300 MB (the sheet is read as it unpacks,
// never whole).
class ImportFile
{
public:
    // As a spreadsheet: columns A to XFD.
    static constexpr int maxColumns = 16384;
    static constexpr int maxRows = 200000;
    static constexpr int maxCells = 1000000;
    static constexpr int maxSharedStrings = 1000000;
    // A CSV file, or one part of a workbook once unpacked.
    static constexpr qint64 maxBytes = 64 * 1024 * 1024;
    // How many times smaller than it unpacks a workbook part may be packed;
    // a workbook's XML packs some 10 to 30 times smaller, a zip bomb
    // thousands of times.
    static constexpr int maxPackingRatio = 100;

    // One row of the file as it stands: `number` is the row number the user
    // sees (the line of a CSV record, the row of the sheet), first row 1.
    struct Row
    {
        int number = 0;
        QStringList cells;
    };

    // Reads the file; false with `error()` set when it cannot be read.
    bool read(const QString &path);
    // The same from CSV bytes already in memory; false when they are not
    // UTF-8, not well-formed CSV or beyond the limits.
    bool readCsv(const QByteArray &bytes);

    QString error() const { return m_error; }
    const QVector<Row> &rows() const { return m_rows; }
    // True when the figures of the file write their decimals with a comma:
    // a semicolon CSV, the form a spreadsheet saves on a decimal-comma desktop.
    bool decimalComma() const { return m_decimalComma; }
    // True for a CSV file, whose every record splits into as many fields as
    // its header; a sheet leaves trailing blank cells out.
    bool fixedWidth() const { return m_fixedWidth; }

    // Splits UTF-8 CSV text into records as RFC 4180 reads it: a quote is
    // special only at the start of a field. `separator` is ',' or ';'.
    // Nothing, with `error` set, when a quoted field is never closed or the
    // text is beyond the limits.
    static std::optional<QVector<Row>> parseCsv(QByteArrayView utf8, char separator, QString *error);
    // The separator of a CSV text: whichever of ';' and ',' occurs more often
    // outside quoted fields in its first record.
    static char guessSeparator(QByteArrayView utf8);

private:
    bool readXlsx(const QString &path);

    QVector<Row> m_rows;
    QString m_error;
    bool m_decimalComma = false;
    bool m_fixedWidth = false;
};
