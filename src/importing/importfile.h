#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The cells of a file to import, read as texts: a CSV file (UTF-8, fields
// separated by commas or by semicolons) or the first sheet of an XLSX
// workbook. Nothing is interpreted here beyond turning the cells into text.
class ImportFile
{
public:
    // One row of the file as it stands: `number` is the row number the user
    // sees (the line of a CSV record, the row of the sheet), first row 1.
    struct Row
    {
        int number = 0;
        QStringList cells;
    };

    // Reads the file; false with `error()` set when it cannot be read.
    bool read(const QString &path);
    // The same from CSV bytes already in memory; false when they are not UTF-8.
    bool readCsv(const QByteArray &bytes);

    QString error() const { return m_error; }
    const QVector<Row> &rows() const { return m_rows; }
    // True when the figures of the file write their decimals with a comma:
    // a semicolon CSV, the form a spreadsheet saves on a decimal-comma desktop.
    bool decimalComma() const { return m_decimalComma; }

    // Splits CSV text into records; `separator` is ',' or ';'.
    static QVector<Row> parseCsv(const QString &text, QChar separator);
    // The separator of a CSV text: whichever of ';' and ',' occurs more often
    // outside quotes in its first record.
    static QChar guessSeparator(const QString &text);

private:
    bool readXlsx(const QString &path);

    QVector<Row> m_rows;
    QString m_error;
    bool m_decimalComma = false;
};
