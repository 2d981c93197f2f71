// Report columns holding document numbers (GRR, PO, MIR), and every figure of
// a row or a total, print each value on one line: the column takes room from
// the columns that may wrap, and when there is not enough room its values are
// printed smaller.
#include "reporting/reportengine.h"
#include "reporting/reportlayout.h"
#include "support/reportfixture.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

namespace {

// Writes reports/rpt_docnos.rpt under dir with a fixed title and query and appends the caller's
// column lines after [columns]; the query's note column joins the material code and GRR number
// with a space, so it is text that can wrap between words.
void writeLayout(const QString &dir, const QString &columns)
{
    QDir().mkpath(dir + QStringLiteral("/reports"));
    QFile f(dir + QStringLiteral("/reports/rpt_docnos.rpt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[report]\ntitle = Document numbers\n\n[query]\n"
                           "SELECT ferm_grrno, ferm_pono, ferm_mat_code, ferm_mat_code || ' ' || ferm_grrno AS note,"
                           " ferm_qty_recd FROM matl_receipts ORDER BY ferm_grrno\n\n[columns]\n")
                .toUtf8()
            + columns.toUtf8());
}

// Point size each value is printed in on page 1, for the values found whole
// on one printed line.
QHash<QString, double> printedSizes(const ReportEngine &e, const QStringList &values)
{
    QHash<QString, double> out;
    // Only page 1 is searched; a value that is not found as one contiguous string gets no entry,
    // which is why callers compare the hash size with the number of values.
    for (const QTextDocument *doc : e.pageDocuments(0))
        for (const QString &v : values) {
            const QTextCursor c = doc->find(v, 0, QTextDocument::FindCaseSensitively);
            // The size of the match's first character is taken, and a later match of the same
            // value on another document of the page overwrites it.
            if (!c.isNull())
                out.insert(v, c.charFormat().font().pointSizeF());
        }
    return out;
}

} // namespace

class tst_onelinecolumns : public QObject
{
    Q_OBJECT
private slots:
    // Each row is one column line in the form field | header | width, optionally followed by
    // alignment and format; dates, numeric formats, plain text and a word that merely contains PO
    // must not be kept on one line.
    void whichColumnsKeepOneLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("GRR No") << "ferm_grrno | GRR No | 9" << true;
        QTest::newRow("PO Number") << "ferm_pono | PO Number | 8" << true;
        // The column is recognised by its field name even though its header reads only Issue.
        QTest::newRow("MIR No by its field") << "ferm_mirno | Issue | 9" << true;
        QTest::newRow("two kinds in one column") << "document | GRR / MIR No | 13" << true;
        QTest::newRow("PO Date is a date") << "ferm_podt | PO Date | 10 | left | date" << false;
        QTest::newRow("a count of MIRs is a number") << "requisitions | MIRs | 7 | right | 0" << false;
        QTest::newRow("description") << "ferm_matl_desc | Description | 30" << false;
        QTest::newRow("a word holding PO") << "sponsor | Sponsor | 10" << false;
    }
    void whichColumnsKeepOneLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, oneLine);
        ReportLayout l;
        QString why;
        // A query section holding just SELECT 1 is enough for parse to accept the layout; any
        // parse error text is shown on failure.
        QVERIFY2(l.parse(QStringLiteral("[query]\nSELECT 1\n\n[columns]\n") + line + QLatin1Char('\n'), QStringLiteral("t"),
                         &why),
                 qPrintable(why));
        QCOMPARE(l.columns.value(0).oneLine, oneLine);
    }

    void documentNumbersPrintOnOneLine_data()
    {
        // Columns, and whether the numbers must be printed smaller to fit.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<bool>("smaller");
        // The document-number columns are given a width of only 3 beside a note of width 40, so
        // they must be widened and printed at the body size.
        QTest::newRow("narrow columns beside a wide one: widened")
            << "ferm_grrno | GRR No | 3\nferm_pono | PO Number | 3\nnote | Note | 40\nferm_qty_recd | Qty | 6 | right | 0.00\n"
            << false;
        // repeated(4) gives eight width-1 document-number columns plus a width-1 note, leaving no
        // wide column to take room from.
        QTest::newRow("no column to take room from: printed smaller")
            << QString("ferm_grrno | GRR No | 1\nferm_pono | PO Number | 1\n").repeated(4) + "note | Note | 1\n"
            << true;
    }
    void documentNumbersPrintOnOneLine()
    {
        QFETCH(QString, columns);
        QFETCH(bool, smaller);
        TestFolder tf;
        const QStringList grrs{"GRR/2026-27/000147", "GRR/2026-27/000148"};
        const QStringList pos{"PO/STORES/2026-27/0091", "PO/STORES/2026-27/0092"};
        for (int i = 0; i < 2; ++i)
            ReportFixture::receipt(tf, grrs.at(i), pos.at(i), QStringLiteral("M-BEARING-6205"), QDate(2026, 11, 2 + i),
                                   10, 10, 10, 300, 3000);
        writeLayout(tf.path(), columns);
        ReportEngine e(tf.path());
        QVERIFY2(e.run(ReportRequest(QStringLiteral("rpt_docnos"))), qPrintable(e.errorText()));
        int details = 0;
        for (const auto &b : e.bands()) {
            if (b.kind != ReportEngine::Band::Kind::Detail)
                continue;
            ++details;
            // b.lines holds the printed lines of each column; a one-line column must carry exactly
            // its cell text as a single line.
            QCOMPARE(b.lines.value(0), QStringList{b.cells.value(0)});
            QCOMPARE(b.lines.value(1), QStringList{b.cells.value(1)});
        }
        QCOMPARE(details, 2);
        // Each value printed whole, in one piece, on the page.
        const QHash<QString, double> sizes = printedSizes(e, grrs + pos);
        QCOMPARE(sizes.size(), 4);
        // The body size is read from the printed quantity 10.00; the second row has no quantity
        // column, so 8.5 points is used when no 10.00 is found.
        const double body = printedSizes(e, {QStringLiteral("10.00")}).value(QStringLiteral("10.00"), 8.5);
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QVERIFY2(smaller ? it.value() < body : qFuzzyCompare(it.value(), body), qPrintable(it.key()));
    }

    void figuresPrintWhole_data()
    {
        // Columns of a table of two rows (a long description, `qty`, `amount`),
        // and whether its figures must be printed smaller to fit.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("narrow figure beside a wide text: widened")
            << "descr | Description | 40\nqty | Qty | 2 | right | 0.00\namount | Amount | 3 | right | #,##0.00 | sum\n"
            << false;
        // The amount has no numeric format here, so it is a text column, yet its figures must
        // still be widened rather than wrapped.
        QTest::newRow("figure in a text column: widened")
            << "descr | Description | 40\nqty | Qty | 2 | right | 0.00\namount | Amount | 2\n" << false;
        // repeated(5) gives ten width-1 figure columns and no text column at all.
        QTest::newRow("no text to take room from: printed smaller")
            << QString("qty | Qty | 1 | right | 0.00\namount | Amount | 1 | right | #,##0.00 | sum\n").repeated(5)
            << true;
    }
    void figuresPrintWhole()
    {
        QFETCH(QString, columns);
        QFETCH(bool, smaller);
        TestFolder tf;
        QDir().mkpath(tf.path() + QStringLiteral("/reports"));
        QFile f(tf.path() + QStringLiteral("/reports/rpt_figures.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first row's qty of 123456789.375 with format 0.00 must print as 123456789.38, which
        // is checked below.
        f.write(QStringLiteral("[report]\ntitle = Figures\n\n[query]\n"
                               "SELECT 'Hydraulic press frame, welded and machined' AS descr, 123456789.375 AS qty,"
                               " 1234567890.25 AS amount"
                               " UNION ALL SELECT 'Bracket', 2.5, 9876543210.5\n\n[columns]\n")
                    .toUtf8()
                + columns.toUtf8());
        f.close();
        ReportEngine e(tf.path());
        QVERIFY2(e.run(ReportRequest(QStringLiteral("rpt_figures"))), qPrintable(e.errorText()));
        QStringList figures;
        for (const auto &b : e.bands()) {
            if (b.kind != ReportEngine::Band::Kind::Detail && b.kind != ReportEngine::Band::Kind::GrandTotal)
                continue;
            for (int c = 0; c < b.cells.size(); ++c) {
                const QString cell = b.cells.at(c);
                bool number = false;
                // A cell counts as a figure when it parses as a double once its commas are
                // removed; the removal works on a copy, so cell keeps its commas. Description text
                // fails the parse and is skipped.
                QString(cell).remove(QLatin1Char(',')).toDouble(&number);
                if (!number)
                    continue;
                QCOMPARE(b.lines.value(c), QStringList{cell});
                figures << cell;
            }
        }
        // This confirms the 0.00 format rounds .375 up to .38.
        QVERIFY(figures.contains(QStringLiteral("123456789.38")));
        // Each figure printed whole, in one piece, on the page.
        figures.removeDuplicates();
        const QHash<QString, double> sizes = printedSizes(e, figures);
        QCOMPARE(sizes.size(), figures.size());
        for (const QString &v : std::as_const(figures))
            QVERIFY2(smaller ? sizes.value(v) < 8.5 : sizes.value(v) >= 8.5, qPrintable(v));
        // Text keeps wrapping between its words.
        for (const auto &b : e.bands())
            if (b.kind == ReportEngine::Band::Kind::Detail && b.cells.value(0).startsWith(QLatin1String("Hydraulic")))
                QCOMPARE(b.lines.value(0).join(QLatin1Char(' ')), b.cells.value(0));
    }

    void otherTextStillWraps()
    {
        TestFolder tf;
        ReportFixture::receipt(tf, QStringLiteral("GRR-001"), QStringLiteral("PO-1"),
                               QStringLiteral("A-VERY-LONG-MATERIAL-CODE-THAT-NEEDS-TWO-LINES-HERE"), QDate(2026, 11, 2),
                               10, 10, 10, 300, 3000);
        // The note column has width 3 and holds the long material code plus GRR-001, so it has to
        // wrap, while the GRR and quantity columns have room to spare.
        writeLayout(tf.path(), QStringLiteral("ferm_grrno | GRR No | 10\nnote | Note | 3\nferm_qty_recd | Qty | 20 | right\n"));
        ReportEngine e(tf.path());
        QVERIFY2(e.run(ReportRequest(QStringLiteral("rpt_docnos"))), qPrintable(e.errorText()));
        // The first band's column 1, the note, must span more than one line.
        QVERIFY(e.bands().first().lines.value(1).size() > 1);
    }
};

QTEST_MAIN(tst_onelinecolumns)
#include "tst_onelinecolumns.moc"
