// The set-up tool run as a user runs it, in its own process: what it prints
// is its own, and each command explains itself.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <zip.h>

namespace {

// Holds the exit code and both output streams of one run, each decoded as UTF-8.
struct Run
{
    int rc = -1;
    QString out;
    QString err;
};

// As on a server or in a container: no desktop session, so no
// XDG_RUNTIME_DIR and no display.
Run cli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QT_LOGGING_RULES"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    // The program path comes from a build macro; closing the write channel at once lets a command
    // that reads standard input see its end instead of waiting.
    p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
    p.closeWriteChannel();
    // A run gets two minutes at most; one still going is killed, and its exit code and output are
    // taken as they stand.
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// One member of a zip archive (an XLSX workbook), as text.
QString zipMember(const QString &archive, const char *member)
{
    // Returns an empty string when the archive cannot be opened or the member is not in it.
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray bytes;
    if (zip_file_t *f = zip_fopen(z, member, 0)) {
        char buf[4096];
        zip_int64_t n = 0;
        // Reads in 4096-byte pieces until zip_fread returns 0 at the end, or a negative count on
        // an error.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            bytes.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(z);
    return QString::fromUtf8(bytes);
}

} // namespace

class TestCliProgram : public QObject
{
    Q_OBJECT
private slots:
    void printsOnlyItsOwnLines()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("firm"));
        // --demo adds the demonstration firm, whose units the template test later expects to be
        // listed.
        const Run r = cli({QStringLiteral("init"), dir, QStringLiteral("--demo")});
        QCOMPARE(r.rc, 0);
        QCOMPARE(r.err, QString());
        // Standard output must be exactly this one line and standard error empty, even with no
        // desktop session, so nothing else printed during the run reaches the user.
        QCOMPARE(r.out, QStringLiteral("Created the data folder %1\n").arg(dir));
    }

    void eachCommandExplainsItself_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("import --help") << QStringList{"import", "--help"} << "--create-lookups  adds missing units";
        QTest::newRow("add-user -h") << QStringList{"add-user", "-h"} << "8 to 64";
        QTest::newRow("help report") << QStringList{"help", "report"} << "--param VALUE";
        QTest::newRow("init --help") << QStringList{"init", "--help"} << "--demo            adds the demonstration firm";
    }
    void eachCommandExplainsItself()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run r = cli(args);
        QCOMPARE(r.rc, 0);
        QCOMPARE(r.err, QString());
        // For "help report" the command named is the last argument; otherwise it is the first.
        const QString command = args.constFirst() == QLatin1String("help") ? args.constLast() : args.constFirst();
        QVERIFY2(r.out.startsWith(QStringLiteral("usage:\n  quellora-cli ") + command + QLatin1Char(' ')), qPrintable(r.out));
        QVERIFY2(r.out.contains(says), qPrintable(r.out));
        // Only that command: no other command's usage.
        QCOMPARE(r.out.count(QStringLiteral("quellora-cli migrate")), args.contains(QStringLiteral("migrate")) ? 1 : 0);
    }

    // A template says what each column may hold: the natures of a bill, the
    // units of the folder; on the workbook's second sheet, or in a note
    // beside a CSV file.
    void templatesListAllowedValues()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("firm"));
        QCOMPARE(cli({QStringLiteral("init"), dir, QStringLiteral("--demo")}).rc, 0);

        const QString xlsx = tmp.filePath(QStringLiteral("bills.xlsx"));
        // The bills template is written as a workbook, and its parts are then read straight out of
        // the zip archive.
        Run r = cli({QStringLiteral("import"), dir, QStringLiteral("bills"), QStringLiteral("--template"), xlsx});
        QCOMPARE(r.rc, 0);
        QCOMPARE(r.err, QString());
        const QString book = zipMember(xlsx, "xl/workbook.xml");
        // The second sheet is found by its name in the workbook's list, and the allowed natures by
        // their text among the shared strings.
        QVERIFY2(book.contains(QStringLiteral("name=\"Allowed values\"")), qPrintable(book));
        const QString strings = zipMember(xlsx, "xl/sharedStrings.xml");
        QVERIFY2(strings.contains(QStringLiteral("one of: Bought-out, Made Inhouse, Sub-contracted")), qPrintable(strings));
        QVERIFY(strings.contains(QStringLiteral("Item No")));

        const QString csv = tmp.filePath(QStringLiteral("materials.csv"));
        r = cli({QStringLiteral("import"), dir, QStringLiteral("materials"), QStringLiteral("--template"), csv});
        QCOMPARE(r.rc, 0);
        QFile header(csv);
        QVERIFY(header.open(QIODevice::ReadOnly));
        // The CSV template holds the header row, and the allowed values go into a note named after
        // the file with "-columns.txt" appended.
        QVERIFY(header.readAll().startsWith("Material Code,Description,Unit"));
        QFile note(tmp.filePath(QStringLiteral("materials-columns.txt")));
        QVERIFY2(note.open(QIODevice::ReadOnly), qPrintable(r.out));
        // In the check below, multiline matching lets ^ anchor at the start of the Unit line, and
        // since '.' stops at a line end, "Nos" must be on that same line.
        const QString text = QString::fromUtf8(note.readAll());
        // The units the demonstration firm holds, by name.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^Unit \\(required\\): one of: .*Nos"),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(text));
        // A column that may be left out still lists its allowed values.
        QVERIFY(text.contains(QStringLiteral("Spares Class (may be left out): one of: ")));
    }

    void plainHelpListsEveryCommand()
    {
        const Run r = cli({QStringLiteral("--help")});
        QCOMPARE(r.rc, 0);
        // The plain --help is checked for one listed command and for the pointer to each command's
        // own help.
        QVERIFY(r.out.contains(QStringLiteral("quellora-cli estimate-vs-actual")));
        QVERIFY(r.out.contains(QStringLiteral("quellora-cli COMMAND --help")));
    }
};

QTEST_GUILESS_MAIN(TestCliProgram)
#include "tst_cliprogram.moc"
