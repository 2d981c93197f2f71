/*
 * Tests backing up and restoring the store, both through BackupLogic directly and through the
 * frm_backup screen and its frm_changedir folder dialog. Each case builds its own TestFolder for
 * the live store, and most also build a ScriptedMessages that records every message a screen
 * shows. The cases check several outcomes: copies taken while another connection writes hold only
 * whole transactions; a destination that is the live store, or any store of the data folder, is
 * refused; a restore leaves exactly one timestamped safety copy; and a failed or refused operation
 * changes nothing. No hidden .part file may remain after any of these.
 */
#include "storecopy/backuplogic.h"
#include "db/connections.h"
#include "db/db.h"
#include "admin/frm_backup.h"
#include "admin/frm_changedir.h"
#include "db/mrpclass.h"
#include "base/session.h"
#include "base/storeevents.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QThread>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// The system's words for an error number, in the desktop's language as the
// program shows them ("No such file or directory", "Datei oder Verzeichnis
// nicht gefunden").
QString systemReason(int errorNumber)
{
    // strerror follows the locale, so its text is decoded with the local 8-bit codec; letters
    // beyond ASCII in a translated message then compare equal to the text the screen shows.
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Opens a store file for checking, with the same engine as the program.
struct Opened
{
    // why holds the error text from openFile. It is empty when the file opened, and each caller
    // checks that before running queries.
    explicit Opened(const QString &path)
    {
        why = Connections::openFile(db, QStringLiteral("check"), path);
    }
    // The connection is closed when the object leaves scope, so a copy is released before the next
    // loop pass opens another.
    ~Opened() { Connections::close(db); }
    QVariant scalar(const QString &sql) { return Db::scalar(db, sql); }
    QSqlDatabase db;
    QString why;
};

// Reads the company name through the folder's own connection. The restore cases insert one row and
// compare this value before and after.
QString companyName(TestFolder &folder)
{
    return folder.scalar(QStringLiteral("select fvq_ep_companyname from Tvqep_CompanyDetails")).toString();
}

// Only top-level files whose names begin with tarv.mdb.before-restore- count, which is how a
// restore's safety copies are found beside the live store.
QStringList safetyCopies(const TestFolder &folder)
{
    return QDir(folder.path()).entryList({QStringLiteral("tarv.mdb.before-restore-*")}, QDir::Files);
}

// Matches names such as .x.part. QDir::Hidden is needed because entryList skips dot-files on Unix
// without it. Every case that writes or restores expects this list to be empty.
QStringList leftovers(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Each private slot is one case. A slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void backupWhileAnotherConnectionWritesIsConsistent()
    {
        TestFolder folder;
        folder.exec(QStringLiteral("create table batch_rows (batch integer, n integer)"));
        QTemporaryDir out;
        // These atomics are shared between the writer thread and this thread. stop ends the
        // writer, and committed counts the batches it has finished.
        std::atomic<bool> stop{false};
        std::atomic<int> committed{0};
        // The path is read once, before the thread starts, and the writer captures it by
        // reference.
        const QString live = Session::mainStorePath();
        // Each transaction writes one batch of 50 rows: a consistent copy
        // holds only whole batches.
        std::thread writer([&] {
            QSqlDatabase db;
            if (!Connections::openFile(db, QStringLiteral("writer"), live).isEmpty())
                return;
            // The 100000 cap bounds the loop even if stop is never set. Each pass is one
            // transaction numbered by batch.
            for (int batch = 0; !stop && batch < 100000; ++batch) {
                Transaction t(db);
                for (int n = 0; n < 50; ++n)
                    Db::exec(db, QStringLiteral("insert into batch_rows values (?, ?)"), {batch, n});
                t.commit();
                // The counter rises only after the commit, so it counts batches that other
                // connections can already see.
                ++committed;
            }
            Connections::close(db);
        });
        QStringList copies;
        // The copies start only after 5 batches are in, so each copy has rows for the count(*) > 0
        // check below.
        while (committed < 5)
            QThread::msleep(5);
        // Five backups, copy0.mdb to copy4.mdb, are taken while the writer keeps committing
        // between and during them.
        for (int i = 0; i < 5; ++i) {
            const QString dest = out.filePath(QStringLiteral("copy%1.mdb").arg(i));
            const BackupLogic::Result r = BackupLogic::backup(dest);
            QVERIFY2(r.ok, qPrintable(r.error));
            copies << dest;
        }
        // stop is set before join: the writer finishes its current batch, closes its connection
        // and returns.
        stop = true;
        writer.join();
        // A count above the 5 waited for shows that commits went on after the copying began.
        QVERIFY(committed > 5);
        for (const QString &copy : copies) {
            // checkStore returns an empty string for a sound store and an error text otherwise. It
            // is called a second time only to print that text.
            QVERIFY2(BackupLogic::checkStore(copy).isEmpty(), qPrintable(BackupLogic::checkStore(copy)));
            Opened o(copy);
            QVERIFY2(o.why.isEmpty(), qPrintable(o.why));
            // SQLite's integrity check returns the single value "ok" when the file's pages and
            // indexes are sound.
            QCOMPARE(o.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QVERIFY(o.scalar(QStringLiteral("select count(*) from batch_rows")).toInt() > 0);
            // This counts the batches whose row count is not 50. A copy holding batches 0 to 6
            // with 50 rows each gives 0, while one that caught batch 7 with only 20 rows gives 1.
            QCOMPARE(o.scalar(QStringLiteral("select count(*) from (select batch from batch_rows group by batch "
                                             "having count(*) <> 50)")).toInt(), 0);
            // fmrp_lables already holds rows in the folder's store, so this shows the copy carries
            // the rest of the store and not only the new table.
            QVERIFY(o.scalar(QStringLiteral("select count(*) from fmrp_lables")).toInt() > 0);
        }
        QVERIFY(leftovers(out.path()).isEmpty());
    }

    void backupScreen()
    {
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        frm_backup screen;
        auto *dest = screen.findChild<QLineEdit *>(QStringLiteral("txt_destname"));
        auto *backup = screen.findChild<QPushButton *>(QStringLiteral("cmd_backup"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Backup Form"));
        // isVisibleTo measures visibility relative to the screen, so it works even though the
        // screen itself is never shown.
        QVERIFY(!screen.findChild<QProgressBar *>(QStringLiteral("prog_save"))->isVisibleTo(&screen));

        // With an empty destination, the click shows one information message and copies nothing.
        QTest::mouseClick(backup, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"Slect destination file"}));
        QCOMPARE(messages.shown.last().title, QStringLiteral("information"));

        // An existing file of that name is replaced.
        const QString target = out.filePath(QStringLiteral("tarv.mdb"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        dest->setText(target);
        QTest::mouseClick(backup, Qt::LeftButton);
        // A successful backup adds no message to the one already recorded.
        QCOMPARE(messages.texts().size(), 1);
        // On success, the destination field is emptied and the progress bar shows.
        QVERIFY(dest->text().isEmpty());
        QVERIFY(screen.findChild<QProgressBar *>(QStringLiteral("prog_save"))->isVisibleTo(&screen));
        // checkStore fails on the plain text written above, so an empty result means the old file
        // was replaced by a real store.
        QVERIFY(BackupLogic::checkStore(target).isEmpty());
    }

    void failedBackupShowsTheSystemsReason_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("errorNumber"); // the system's error number, told in the desktop's language
        // The missing intermediate folders give ENOENT. "." resolves to the temporary folder
        // itself, which gives EISDIR.
        QTest::newRow("missing folder") << "no/such/folder/tarv.mdb" << ENOENT;
        QTest::newRow("a folder") << "." << EISDIR;
    }
    void failedBackupShowsTheSystemsReason()
    {
        QFETCH(QString, relative);
        QFETCH(int, errorNumber);
        const QString reason = systemReason(errorNumber);
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        frm_backup screen;
        auto *dest = screen.findChild<QLineEdit *>(QStringLiteral("txt_destname"));
        // cleanPath turns out/. into out, so in the second row the destination is the folder
        // itself.
        const QString target = QDir::cleanPath(out.filePath(relative));
        dest->setText(target);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_backup")), Qt::LeftButton);
        QCOMPARE(messages.texts().size(), 1);
        // The message must carry the system's own text for that error number, as systemReason
        // gives it.
        QVERIFY2(messages.last().contains(reason), qPrintable(messages.last()));
        QCOMPARE(messages.shown.last().icon, MsgIcon::None);
        // On failure, the destination text stays so the user can correct it.
        QCOMPARE(dest->text(), target);
    }

    void backupOntoTheLiveStoreIsRefused()
    {
        TestFolder folder;
        // The destination is the live store's own path. Such a backup fails with an error naming
        // the live database, and the store still passes checkStore afterwards.
        const BackupLogic::Result r = BackupLogic::backup(Session::mainStorePath());
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("live database")));
        QVERIFY(BackupLogic::checkStore(Session::mainStorePath()).isEmpty());
    }

    void restoreBringsTheBackupBackAndKeepsASafetyCopy()
    {
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values ('Before', 'x')"));
        const QString copy = out.filePath(QStringLiteral("tarv.mdb"));
        QVERIFY(BackupLogic::backup(copy).ok);
        // These changes come after the backup. Emptying fmrp_lables makes the restore visible in a
        // whole table as well as in one changed value.
        folder.exec(QStringLiteral("update Tvqep_CompanyDetails set fvq_ep_companyname = 'After'"));
        folder.exec(QStringLiteral("delete from fmrp_lables"));

        // A screen's connection, open across the restore.
        MRPClass screenConnection;
        // This second connection stays open through the restore. The read through it below must
        // see the restored data.
        screenConnection.Conopen();
        // The spy counts storeReplaced; a restore must emit it exactly once.
        QSignalSpy replaced(StoreEvents::instance(), &StoreEvents::storeReplaced);

        frm_backup screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *source = screen.findChild<QLineEdit *>(QStringLiteral("txt_restore"));
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_restore")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"Select Restore File"}));
        // The restore prompt's title is "Information" with a capital I, unlike the backup prompt's
        // "information".
        QCOMPARE(messages.shown.last().title, QStringLiteral("Information"));

        source->setText(copy);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_restore")), Qt::LeftButton);
        // The second message reports success and names the safety copy.
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY(messages.last().contains(QStringLiteral("before-restore")));
        QVERIFY(source->text().isEmpty());
        QCOMPARE(replaced.count(), 1);

        QCOMPARE(companyName(folder), QStringLiteral("Before"));
        QVERIFY(folder.scalar(QStringLiteral("select count(*) from fmrp_lables")).toInt() > 0);
        QCOMPARE(Db::scalar(screenConnection.cn, QStringLiteral("select fvq_ep_companyname from Tvqep_CompanyDetails"))
                     .toString(),
                 QStringLiteral("Before"));

        const QStringList kept = safetyCopies(folder);
        QCOMPARE(kept.size(), 1);
        // The name is tarv.mdb.before-restore- followed by eight digits, a dash and six digits,
        // for example tarv.mdb.before-restore-12345678-123456.
        QVERIFY(QRegularExpression(QStringLiteral("^tarv\\.mdb\\.before-restore-\\d{8}-\\d{6}$")).match(kept.first()).hasMatch());
        Opened safety(QDir(folder.path()).filePath(kept.first()));
        // The safety copy holds the state just before the restore: 'After', and an empty
        // fmrp_lables.
        QCOMPARE(safety.scalar(QStringLiteral("select fvq_ep_companyname from Tvqep_CompanyDetails")).toString(),
                 QStringLiteral("After"));
        QCOMPARE(safety.scalar(QStringLiteral("select count(*) from fmrp_lables")).toInt(), 0);
        QVERIFY(leftovers(folder.path()).isEmpty());
        // The user's backup file was only read.
        QVERIFY(!QFile::exists(copy + QStringLiteral("-wal")));
    }

    void invalidRestoreChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        // Each row gives the bytes of the restore source and a text the refusal message must
        // contain.
        QTest::newRow("text file named tarv.mdb") << QByteArray("Stock list\nBolt M8, 120\n") << "not a database";
        QTest::newRow("empty file") << QByteArray() << "missing";
        QTest::newRow("other database") << QByteArray("sqlite") << "missing";
    }
    void invalidRestoreChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values ('Live', 'x')"));
        const QString bad = out.filePath(QStringLiteral("tarv.mdb"));
        // "sqlite" is a marker rather than content. It builds a real database holding only an
        // unrelated table, so the file opens but lacks the store's tables.
        if (contents == "sqlite") {
            QSqlDatabase other = Connections::createFile(QStringLiteral("other_db"), bad);
            Db::exec(other, QStringLiteral("create table emp_table (x)"));
            Connections::close(other);
        } else {
            // The empty row writes zero bytes. f closes at the end of this block, before the
            // screen reads the file.
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        QSignalSpy replaced(StoreEvents::instance(), &StoreEvents::storeReplaced);
        frm_backup screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *source = screen.findChild<QLineEdit *>(QStringLiteral("txt_restore"));
        source->setText(bad);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_restore")), Qt::LeftButton);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().contains(reason), qPrintable(messages.last()));
        // After a refusal, the source stays and is fully selected, so typing replaces it at once.
        QCOMPARE(source->text(), bad);
        QCOMPARE(source->selectedText(), bad);
        // Nothing changed: there is no storeReplaced signal, the data still reads 'Live', the
        // store is sound, and there is no safety copy or leftover.
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(companyName(folder), QStringLiteral("Live"));
        QVERIFY(BackupLogic::checkStore(Session::mainStorePath()).isEmpty());
        QVERIFY(safetyCopies(folder).isEmpty());
        QVERIFY(leftovers(folder.path()).isEmpty());
    }

    void backupOntoAStoreOfTheDataFolderIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("store");
        // name is the destination relative to the data folder. store is the store the refusal must
        // name; -wal and -journal files count as part of the store whose name they extend.
        QTest::newRow("report store") << "tarvreps.mdb" << "tarvreps.mdb";
        QTest::newRow("report store by a detour") << "sub/../tarvreps.mdb" << "tarvreps.mdb";
        QTest::newRow("live store's log") << "tarv.mdb-wal" << "tarv.mdb";
        QTest::newRow("report store's journal") << "tarvreps.mdb-journal" << "tarvreps.mdb";
    }
    void backupOntoAStoreOfTheDataFolderIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, store);
        TestFolder folder;
        ScriptedMessages messages;
        // The sub folder must exist so that sub/../tarvreps.mdb resolves to a real path.
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
        QFile report(Session::reportStorePath());
        QVERIFY(report.open(QIODevice::ReadOnly));
        // The report store's bytes are recorded here and compared afterwards, to show the refused
        // backup did not write to it.
        const QByteArray before = report.readAll();
        report.close();
        frm_backup screen;
        auto *dest = screen.findChild<QLineEdit *>(QStringLiteral("txt_destname"));
        // The path is joined with '/' and not cleaned, so the detour stays in the typed text.
        const QString target = folder.path() + QLatin1Char('/') + name;
        dest->setText(target);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_backup")), Qt::LeftButton);
        QCOMPARE(messages.texts().size(), 1);
        // The message names the store, followed by " in use".
        QVERIFY2(messages.last().contains(store + QStringLiteral(" in use")), qPrintable(messages.last()));
        QCOMPARE(dest->text(), target);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), before);
        QVERIFY(BackupLogic::checkStore(Session::mainStorePath()).isEmpty());
        QVERIFY(leftovers(folder.path()).isEmpty());
    }

    void restoreKeepsTablesTheBackupLacksAndSaysSo()
    {
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values ('Before', 'x')"));
        const QString copy = out.filePath(QStringLiteral("tarv.mdb"));
        QVERIFY(BackupLogic::backup(copy).ok);
        // A table added to the program after the backup was made.
        folder.exec(QStringLiteral("create table tarv_newer (n integer)"));
        folder.exec(QStringLiteral("insert into tarv_newer values (7)"));
        folder.exec(QStringLiteral("update Tvqep_CompanyDetails set fvq_ep_companyname = 'After'"));

        frm_backup screen;
        screen.findChild<QLineEdit *>(QStringLiteral("txt_restore"))->setText(copy);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_restore")), Qt::LeftButton);
        QCOMPARE(messages.texts().size(), 1);
        // The restore message lists the tables the backup lacked, and tarv_newer keeps its row
        // with value 7.
        QVERIFY2(messages.last().contains(QStringLiteral("kept as they were: tarv_newer.")), qPrintable(messages.last()));
        QCOMPARE(companyName(folder), QStringLiteral("Before"));
        QCOMPARE(folder.scalar(QStringLiteral("select n from tarv_newer")).toInt(), 7);

        // A complete backup says nothing of kept tables.
        const BackupLogic::Result r = BackupLogic::restore(copy);
        QVERIFY(r.ok);
        QCOMPARE(r.keptTables, QStringList({"tarv_newer"}));
        // A fresh backup now contains tarv_newer, so restoring it keeps no tables.
        QVERIFY(BackupLogic::backup(copy).ok);
        const BackupLogic::Result whole = BackupLogic::restore(copy);
        QVERIFY(whole.ok);
        QVERIFY(whole.keptTables.isEmpty());
    }

    void safetyCopiesNeitherCollideNorPileUp()
    {
        TestFolder folder;
        QTemporaryDir out;
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values ('Backup', 'x')"));
        const QString copy = out.filePath(QStringLiteral("tarv.mdb"));
        QVERIFY(BackupLogic::backup(copy).ok);
        // kept + 2 restores follow, so the two oldest safety copies must be removed.
        const int kept = BackupLogic::safetyCopiesKept();
        QStringList made;
        // Several restores within a second or two: each keeps its own copy.
        for (int i = 0; i < kept + 2; ++i) {
            // Each pass writes "State i" before restoring, so every safety copy can be told apart
            // by its content.
            folder.exec(QStringLiteral("update Tvqep_CompanyDetails set fvq_ep_companyname = ?"),
                        {QStringLiteral("State %1").arg(i)});
            const BackupLogic::Result r = BackupLogic::restore(copy);
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(!made.contains(r.safetyCopy));
            made << r.safetyCopy;
            // The count rises by one per restore until it reaches kept, then stays there. With
            // kept = 3, the counts are 1, 2, 3, 3, 3.
            QCOMPARE(safetyCopies(folder).size(), std::min(i + 1, kept));
        }
        // The newest ones stay, each with the data its restore replaced.
        for (int i = 0; i < made.size(); ++i) {
            // Only the last kept entries survive. With kept = 3 and 5 copies made, indexes 2, 3
            // and 4 exist while 0 and 1 are gone.
            QCOMPARE(QFile::exists(made.at(i)), i >= made.size() - kept);
            if (!QFile::exists(made.at(i)))
                continue;
            Opened o(made.at(i));
            // Copy i holds "State i", the value that was live just before restore i replaced it.
            QCOMPARE(o.scalar(QStringLiteral("select fvq_ep_companyname from Tvqep_CompanyDetails")).toString(),
                     QStringLiteral("State %1").arg(i));
        }
    }

    void restoreWhileTheStoreIsLockedChangesNothing()
    {
        TestFolder folder;
        QTemporaryDir out;
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values ('Before', 'x')"));
        const QString copy = out.filePath(QStringLiteral("tarv.mdb"));
        QVERIFY(BackupLogic::backup(copy).ok);
        folder.exec(QStringLiteral("update Tvqep_CompanyDetails set fvq_ep_companyname = 'Live'"));

        // A short busy timeout makes the restore give up quickly while the open transaction holds
        // the store. The value is set to 10000 afterwards for the cases that follow.
        BackupLogic::setBusyTimeout(200);
        BackupLogic::Result r;
        {
            // The uncommitted write on the folder's connection holds the store's write lock for as
            // long as the restore runs.
            Transaction writing(folder.db());
            folder.exec(QStringLiteral("update Tvqep_CompanyDetails set fvq_ep_companyname = 'Being typed'"));
            r = BackupLogic::restore(copy);
            // The commit happens after the refused restore, so 'Being typed' is the value that
            // stays.
            writing.commit();
        }
        BackupLogic::setBusyTimeout(10000);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("locked")), qPrintable(r.error));
        QCOMPARE(companyName(folder), QStringLiteral("Being typed"));
        QVERIFY(safetyCopies(folder).isEmpty());
        QVERIFY(leftovers(folder.path()).isEmpty());
    }

    void restoreSourceLimitedTo55TypedCharacters()
    {
        TestFolder folder;
        ScriptedMessages messages;
        frm_backup screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *source = screen.findChild<QLineEdit *>(QStringLiteral("txt_restore"));
        // Of 60 typed characters only 55 are accepted, silently.
        QTest::keyClicks(source, QString(60, QLatin1Char('a')));
        QCOMPARE(source->text().size(), 55);
        QVERIFY(messages.texts().isEmpty());
        // A longer path from the folder dialog stays whole; typing then warns.
        const QString longPath = QStringLiteral("/") + QString(70, QLatin1Char('b')) + QStringLiteral("/tarv.mdb");
        source->setText(longPath);
        QTest::keyClick(source, Qt::Key_X);
        QCOMPARE(messages.texts(), QStringList({"Maximum Allowed Characters are 55 Only"}));
        QCOMPARE(messages.shown.last().title, QStringLiteral("File Name"));
        QCOMPARE(source->text(), longPath);
        QCOMPARE(source->selectedText(), longPath);
    }

    void folderDialogForABackup()
    {
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        QDir(out.path()).mkdir(QStringLiteral("Backups"));
        frm_backup screen;
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_browse_backup")), Qt::LeftButton);
        // changeDir() returns the open dialog, or null once it has gone.
        frm_changedir *dialog = screen.changeDir();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Change Directories"));
        QCOMPARE(dialog->mode(), frm_changedir::Mode::Backup);
        // In backup mode the file list is hidden.
        QVERIFY(!dialog->findChild<QListWidget *>(QStringLiteral("File1"))->isVisibleTo(dialog));

        auto *path = dialog->findChild<QLineEdit *>(QStringLiteral("txt_destname"));
        // setFolder appends /tarv.mdb. For "/" this gives "/tarv.mdb", with no doubled slash.
        dialog->setFolder(QStringLiteral("/"));
        QCOMPARE(path->text(), QStringLiteral("/tarv.mdb"));
        dialog->setFolder(out.filePath(QStringLiteral("Backups")));
        QCOMPARE(path->text(), out.filePath(QStringLiteral("Backups/tarv.mdb")));

        path->clear();
        // OK with an empty path shows a message and keeps the dialog open.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmd_ok")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"select the Destination Path"}));
        QCOMPARE(messages.shown.last().title, QStringLiteral("information"));
        QVERIFY(dialog->isVisible());

        path->setText(out.filePath(QStringLiteral("Backups/tarv.mdb")));
        // OK copies the path into the screen's destination field.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmd_ok")), Qt::LeftButton);
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txt_destname"))->text(),
                 out.filePath(QStringLiteral("Backups/tarv.mdb")));
        // QTRY_VERIFY polls until the dialog is gone, since the dialog may clear only after
        // pending events run.
        QTRY_VERIFY(!screen.changeDir());
    }

    void folderDialogForARestore()
    {
        TestFolder folder;
        ScriptedMessages messages;
        QTemporaryDir out;
        // These are empty files. Only the .mdb names are listed, sorted, so notes.txt is absent
        // and march.mdb comes first.
        for (const char *name : {"tarv.mdb", "march.mdb", "notes.txt"}) {
            QFile f(out.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        frm_backup screen;
        auto *backupDest = screen.findChild<QLineEdit *>(QStringLiteral("txt_destname"));
        auto *restoreSource = screen.findChild<QLineEdit *>(QStringLiteral("txt_restore"));
        // Both fields get distinct values, so the test can tell which one Cancel empties.
        backupDest->setText(QStringLiteral("/somewhere/tarv.mdb"));
        restoreSource->setText(QStringLiteral("/elsewhere/tarv.mdb"));

        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_browse_restore")), Qt::LeftButton);
        frm_changedir *dialog = screen.changeDir();
        QVERIFY(dialog);
        QCOMPARE(dialog->mode(), frm_changedir::Mode::Restore);
        dialog->setFolder(out.path());
        auto *files = dialog->findChild<QListWidget *>(QStringLiteral("File1"));
        QStringList listed;
        for (int i = 0; i < files->count(); ++i)
            listed << files->item(i)->text();
        QCOMPARE(listed, QStringList({"march.mdb", "tarv.mdb"}));
        // The file clicked is the file restored.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The click lands at the centre of item 0, march.mdb, in viewport coordinates.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txt_destname"))->text(), out.filePath(QStringLiteral("march.mdb")));

        // Cancel empties the backup destination, not the restore source.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmd_cancel")), Qt::LeftButton);
        QVERIFY(backupDest->text().isEmpty());
        QCOMPARE(restoreSource->text(), QStringLiteral("/elsewhere/tarv.mdb"));
        QVERIFY(messages.texts().isEmpty());
    }

    void drivesListHomeAndVolumes()
    {
        // With an empty start folder, the dialog starts at the home folder.
        frm_changedir dialog(frm_changedir::Mode::Backup, QString());
        auto *drives = dialog.findChild<QComboBox *>(QStringLiteral("Drive1"));
        // The combo's item data holds each volume's path. Home comes first and "/" must be
        // present, which accounts for at least two entries.
        QVERIFY(drives->count() >= 2);
        QCOMPARE(drives->itemData(0).toString(), QDir::homePath());
        QCOMPARE(dialog.folder(), QDir::homePath());
        QVERIFY(drives->findData(QStringLiteral("/")) >= 0);
        drives->setCurrentIndex(drives->findData(QStringLiteral("/")));
        QCOMPARE(dialog.folder(), QStringLiteral("/"));
    }

    void driveThatIsNotReadyKeepsTheFolder()
    {
        ScriptedMessages messages;
        QTemporaryDir start;
        frm_changedir dialog(frm_changedir::Mode::Restore, start.path());
        auto *drives = dialog.findChild<QComboBox *>(QStringLiteral("Drive1"));
        const int before = drives->currentIndex();
        // A volume that went away after the list was filled.
        drives->addItem(QStringLiteral("USB stick"), start.filePath(QStringLiteral("gone")));
        drives->setCurrentIndex(drives->count() - 1);
        // Selecting that entry shows one message carrying ENOENT's system text and no icon, then
        // sets both the folder and the combo index back to what they were.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().contains(systemReason(ENOENT)), qPrintable(messages.last()));
        QCOMPARE(messages.shown.last().icon, MsgIcon::None);
        QCOMPARE(dialog.folder(), start.path());
        QCOMPARE(drives->currentIndex(), before);
    }
};

// QTEST_MAIN creates a full application object because the cases build widgets. The .moc include
// compiles the meta-object code for this Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
