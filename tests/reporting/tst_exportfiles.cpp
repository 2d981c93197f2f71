// What a report exported to a file holds, whoever opens it: the same numbers
// on every desktop, and no cell a spreadsheet would run.
#include "reporting/reportexporter.h"
#include "support/reportfixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <zip.h>

namespace {

// One member of a zip archive, whole; empty when it can not be read.
QByteArray zipMember(const QString &archivePath, const char *name)
{
    int err = 0;
    // zip_open leaves its failure code in err, which is never read; any failure to open gives the
    // empty result that the caller treats as a missing sheet.
    zip_t *z = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    // The member is read only when its size is known, because the buffer is sized from st.size
    // before any bytes are read.
    if (zip_stat(z, name, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            // A short read clears the buffer, so a truncated member comes back empty rather than
            // as partial XML.
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
            zip_fclose(f);
        }
    }
    // Every path that opened the archive reaches this close, so the handle is released whether or
    // not the member was found.
    zip_close(z);
    return out;
}

} // namespace

class tst_exportfiles : public QObject
{
    Q_OBJECT
private slots:
    // The set-up tool on a decimal-comma desktop writes the figures of a
    // workbook as every spreadsheet reads them: 202.9, never 202,9.
    void workbookFiguresOnADecimalCommaDesktop()
    {
        TestFolder tf;
        ReportFixture::fill(tf);
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("stock.xlsx"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets a locale whose decimal separator is a comma, so figures formatted through
        // the locale would come out as 202,9.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        // The offscreen platform lets the tool start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // Merged channels put both the tool's output and its errors into the failure message
        // below.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QUELLORA_CLI_PROGRAM),
                {QStringLiteral("report"), tf.path(), QStringLiteral("Stock_Report.rpt"), QStringLiteral("--xlsx"), file});
        // A two-minute limit, so a hung tool fails the test instead of stalling the run.
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAll().constData());
        const QByteArray sheet = zipMember(file, "xl/worksheets/sheet1.xml");
        QVERIFY(!sheet.isEmpty());
        // Only cell values inside v elements are checked; text held in shared or inline strings
        // lies outside this match.
        static const QRegularExpression value(QStringLiteral("<v>([^<]*)</v>"));
        QStringList fractions;
        for (const QRegularExpressionMatch &m : value.globalMatch(QString::fromUtf8(sheet))) {
            const QString v = m.captured(1);
            QVERIFY2(!v.contains(QLatin1Char(',')), qPrintable(v));
            if (v.contains(QLatin1Char('.')))
                fractions << v;
        }
        // Without at least one value holding a point, the comma check could pass on a sheet with
        // no decimal figures at all.
        QVERIFY2(!fractions.isEmpty(), "the fixture's stock values have decimals");
    }

    void csvCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Text starting with =, @, + or - gains a leading apostrophe, so a spreadsheet shows it as
        // text.
        QTest::newRow("formula") << "=1+1" << "'=1+1";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("command") << "+cmd|' /C calc'!A0" << "'+cmd|' /C calc'!A0";
        QTest::newRow("minus formula") << "-2+3" << "'-2+3";
        // The apostrophe is added first and CSV quoting after, so a comma puts the marked text
        // inside double quotes.
        QTest::newRow("formula with a comma") << "=SUM(A1,B1)" << "\"'=SUM(A1,B1)\"";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        // A leading carriage return is marked like a tab, and the field is also quoted because it
        // holds a line break.
        QTest::newRow("carriage return") << "\r=1" << "\"'\r=1\"";
        // A signed number keeps its sign unmarked, so the rule looks past the first character.
        QTest::newRow("negative number") << "-12.5" << "-12.5";
        QTest::newRow("signed number") << "+3" << "+3";
        // An equals sign after the first character leaves the text as it is.
        QTest::newRow("equals inside") << "a=b" << "a=b";
        QTest::newRow("plain text") << "Hex bolt" << "Hex bolt";
        QTest::newRow("comma") << "Nut, M8" << "\"Nut, M8\"";
    }
    void csvCells()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        // The comparison is on the exact output, quotes included.
        QCOMPARE(ReportExporter::csvField(text), written);
    }
};

QTEST_MAIN(tst_exportfiles)
#include "tst_exportfiles.moc"
