// The routing report of an item, rendered to CSV and compared with its
// checked-in reference (data/rpt_routing.csv, checked by hand against the
// fixture below). The fixture makes every ordering and join rule visible:
// steps stored out of sequence, two operations at one sequence, an operation
// at two sequences, workstations stored worst preference first, an operation
// on no workstation, a code that has no description, and another item's
// steps that must stay out.
// QUELLORA_UPDATE_GOLDEN=1 rewrites the reference instead of comparing.
#include "reporting/reportrequest.h"
#include "support/golden.h"
#include "support/reportfixture.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

class TestRouting : public QObject
{
    Q_OBJECT

    static void fixture(TestFolder &f)
    {
        ReportFixture::company(f, QStringLiteral("O'Neil Engineering Works"));
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('WLD', 'MIG welding'), ('TRN', 'CNC turning'), ('INS', 'Inspection'), "
               "('DRL', 'Radial drilling')");
        f.exec("INSERT INTO tarv_facilities (tarv_facility, tarv_location) VALUES ('Fabrication Shop', 'Bay 1'), ('Machine Shop', 'Bay 2')");
        f.exec("INSERT INTO tarv_wstns (tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, tarv_woff2) VALUES ('Fabrication Shop', 'Welding Bay WB-1', 16, 6, 'Sunday', ''), "
               "('Fabrication Shop', 'Welding Bay WB-2', 8, 5, 'Saturday', 'Sunday'), "
               "('Machine Shop', 'CNC Lathe L-1', 16, 6, 'Sunday', ''), "
               "('Machine Shop', 'Radial Drill RD-1', 8, 6, 'Sunday', '')");
        f.exec("INSERT INTO tarv_ops2stns (tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, tarv_wait_time, tarv_pref) VALUES "
               "('WLD', 'Fabrication Shop', 'Welding Bay WB-2', 260, 20, 30, 2), "
               "('WLD', 'Fabrication Shop', 'Welding Bay WB-1', 240, 20, 30, 1), "
               "('TRN', 'Machine Shop', 'CNC Lathe L-1', 90.5, 30, 15, 1), "
               "('DRL', 'Machine Shop', 'Radial Drill RD-1', 40, 10, 0, 1)");
        f.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) VALUES "
               "('O''Ring Holder', 'TRN', 30, 1), "
               "('O''Ring Holder', 'WLD', 10, 2), "
               "('O''Ring Holder', 'INS', 40, 1), "
               "('O''Ring Holder', 'TRN', 20, 1), "
               "('O''Ring Holder', 'DRL', 20, 4), "
               "('O''Ring Holder', 'XYZ', 50, 1), "
               "('Pulley Shaft', 'TRN', 10, 1)");
    }

private slots:
    void render_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("golden");
        // Matched without letter case, with its quote.
        QTest::newRow("routing") << "o'ring holder" << "rpt_routing.csv";
        QTest::newRow("no workflow") << "Drum Shaft" << "rpt_routing_empty.csv";
    }
    void render()
    {
        QFETCH(QString, item);
        QFETCH(QString, golden);
        TestFolder f;
        fixture(f);
        ReportRequest request(QStringLiteral("\\rpt_routing.rpt"), ReportRequest::Store::Main);
        request.addParameter(QStringLiteral("O'Neil Engineering Works"));
        request.addParameter(item);
        QString why;
        const QByteArray actual = Golden::csv(f.path(), request, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + golden);
    }
};

QTEST_MAIN(TestRouting)
#include "tst_routing.moc"
