/*
 * Tests TDMFrm against a real database: logging on, the shared datasets it opens, the values the
 * server fills in on save, and how server errors come back as DbError. One TestDatabase is made
 * for the whole suite in SetUpTestSuite and deleted in TearDownTestSuite, while each test gets a
 * new TDMFrm on its own temporary folder. Rows written by one test therefore stay in the database
 * for later tests, but session state does not. logonAs uses the user name as the password too,
 * against the suite's connection string.
 */
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "util/tkriteria_tanggal1_frm.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

class Session : public ::testing::Test {
protected:
    // The database is built once for all tests of the suite; the pointer is reset after deletion
    // so a later use finds null rather than a freed object.
    static void SetUpTestSuite() { db = new TestDatabase("test_session"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    // The folder member is declared before dm, so members are destroyed in reverse order: dm goes
    // first and the folder is removed after it.
    void SetUp() override { dm = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere")); }

    static QString database() { return QString::fromStdString(db->conninfo()); }
    // Logs on with the user's name as both user name and password.
    void logonAs(const char *user) {
        dm->logon(QString::fromLatin1(user), QString::fromLatin1(user), database());
    }

    static TestDatabase *db;
    QTemporaryDir folder;
    std::unique_ptr<TDMFrm> dm;
};

TestDatabase *Session::db = nullptr;

} // namespace

// After logon QMenuUser must hold exactly as many rows as vuser_menu has for the user, counted by
// the database itself, and expose its six rights columns in this order.
TEST_F(Session, LogonRunsTheAfterLogonLoads) {
    logonAs("admin");
    ASSERT_TRUE(dm->isConnected());
    EXPECT_EQ(dm->logonUsername, QStringLiteral("admin"));
    EXPECT_EQ(dm->logonDatabaseName(), QStringLiteral("test_session"));
    for (Dataset *d : {dm->Perusahaan, dm->QTime, dm->QMyInfo, dm->QMU, dm->QSatuan, dm->QJnsItem, dm->QUser,
                       dm->QMenuUser})
        EXPECT_TRUE(d->isOpen()) << d->objectName().toStdString();
    EXPECT_EQ(dm->QTime->field(QStringLiteral("VUSER")).asString(), QStringLiteral("admin"));
    EXPECT_EQ(dm->QTime->field(QStringLiteral("KD_DIV")).asString(), QStringLiteral("100"));
    EXPECT_EQ(dm->QUser->field(QStringLiteral("VUSER")).asString(), QStringLiteral("admin"));
    EXPECT_EQ(dm->QUser->field(QStringLiteral("IUPDATE")).asString(), QStringLiteral("0"));
    EXPECT_EQ(dm->Perusahaan->field(QStringLiteral("PERUSAHAAN")).asString(), QStringLiteral("PT. TAVOLEN"));
    EXPECT_EQ(
        dm->QMenuUser->rowCount(),
        QString::fromStdString(db->scalar("select count(*) from orvena_db3.vuser_menu where vuser='admin'"))
            .toInt());
    EXPECT_GT(dm->QMenuUser->rowCount(), 0);
    EXPECT_EQ(dm->QMenuUser->fieldNames(),
              (QStringList{"nama_component", "hak_browse", "hak_input", "hak_export", "hak_design", "hak_tampil"}));
}

// Every shared dataset's query runs against the database as a plain operator.
TEST_F(Session, EverySharedDatasetOpens) {
    // Each dataset is closed and reopened so its query runs now under this user;
    // currentLocationCode is set first because QLokasiProses filters on it.
    logonAs("operator");
    dm->currentLocationCode = QStringLiteral("21");
    for (Dataset *d :
         {dm->QTime,       dm->QUserTime,    dm->QDateTime,  dm->QHak_jam,      dm->QUser,
          dm->QMenuUser,   dm->QMyInfo,      dm->Perusahaan, dm->QSatuan,       dm->QJnsItem,
          dm->QMU,         dm->QDivisi,      dm->QItemAll,   dm->QWarna,        dm->QResep,
          dm->QKonstruksi, dm->QMitra_Kerja, dm->QBenang,    dm->QLokasiProses, dm->QLookLokasiProses,
          dm->QTutupBuku,  dm->RekGL}) {
        SCOPED_TRACE(d->objectName().toStdString());
        // A DbError is turned into a failure carrying its user text, so one broken query does not
        // stop the remaining datasets from being tried.
        try {
            d->close();
            d->open();
        } catch (const DbError &error) {
            ADD_FAILURE() << error.userText().toStdString();
        }
    }
    // VJAM must be exactly four characters, and VUSER_CETAK must begin with the user name followed
    // by a comma and a space.
    EXPECT_EQ(dm->QUserTime->field(QStringLiteral("VJAM")).asString().size(), 4);
    EXPECT_EQ(dm->QDateTime->field(QStringLiteral("USER")).asString(), QStringLiteral("operator"));
    EXPECT_EQ(dm->QTime->field(QStringLiteral("VUSER_CETAK")).asString().left(10),
              QStringLiteral("operator, "));
}

// The print stamp names the month in Indonesian, whatever the server's language, from the user and the
// server time of the same reading.
TEST_F(Session, PrintStampNamesTheMonthInIndonesian) {
    // QTime is reopened so the stamp and JAM come from one reading; the stamp must equal the user,
    // a comma and JAM in dd mmm yyyy hh:nn, with mmm one of the twelve Indonesian short month
    // names the pattern lists.
    logonAs("operator");
    dm->QTime->close();
    dm->QTime->open();
    const QString stamp = dm->QTime->field(QStringLiteral("VUSER_CETAK")).asString();
    const QDateTime jam = dm->QTime->field(QStringLiteral("JAM")).asDateTime();
    EXPECT_EQ(stamp, QStringLiteral("operator, ") + formatDateTime(jam, QStringLiteral("dd mmm yyyy hh:nn")));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^operator, \\d\\d (Jan|Feb|Mar|Apr|Mei|Jun|Jul|Agu|Sep|Okt|Nov|Des)"
                                   " \\d{4} \\d\\d:\\d\\d$"))
                    .match(stamp)
                    .hasMatch())
        << stamp.toStdString();
    EXPECT_LE(stamp.size(), 49);
}

// A wrong password shows the server's message; the session stays as it was, also when it was connected.
TEST_F(Session, WrongPasswordIsRefusedByTheServer) {
    // Reaching FAIL means the logon succeeded; otherwise the DbError holds the server's text in
    // technicalText and a fixed Indonesian message in userText.
    try {
        dm->logon(QStringLiteral("admin"), QStringLiteral("salah"), database());
        FAIL() << "logon with a wrong password succeeded";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.technicalText().contains(QStringLiteral("password authentication failed")))
            << error.technicalText().toStdString();
        EXPECT_EQ(error.userText(), QStringLiteral("Nama user atau password salah !"));
    }
    EXPECT_FALSE(dm->isConnected());

    // A failed second logon must leave the working admin connection and the logon name as they
    // were.
    logonAs("admin");
    EXPECT_THROW(dm->logon(QStringLiteral("operator"), QStringLiteral("salah"), database()), DbError);
    ASSERT_TRUE(dm->isConnected());
    EXPECT_EQ(dm->connection().userName(), QStringLiteral("admin"));
    EXPECT_EQ(dm->logonUsername, QStringLiteral("admin"));
}

// No server is expected on port 1 and connect_timeout=2 bounds the wait; the failure must arrive
// as DbError and leave the session unconnected.
TEST_F(Session, UnreachableServerIsReportedNotCrashed) {
    EXPECT_THROW(dm->logon(QStringLiteral("admin"), QStringLiteral("admin"),
                           QStringLiteral("host=127.0.0.1 port=1 dbname=TVPROD connect_timeout=2")),
                 DbError);
    EXPECT_FALSE(dm->isConnected());
}

// Saving the banner row stamps the current user and the server time, whatever was typed there.
TEST_F(Session, BannerRowIsStampedWithOperatorAndServerTime) {
    logonAs("admin");
    Dataset &info = *dm->QMyInfo;
    info.edit();
    info.field(QStringLiteral("MYINFO")).setValue(QStringLiteral("Libur tanggal 17"));
    info.field(QStringLiteral("OPR_INSERT")).setValue(QStringLiteral("siapa"), true);
    info.field(QStringLiteral("TGL_INSERT")).setValue(QDateTime(QDate(2001, 1, 1), QTime(1, 0)), true);
    // The check runs in SQL against localtimestamp(0) and allows 120 seconds between the post and
    // the query.
    info.post();
    EXPECT_EQ(db->scalar("select myinfo from orvena_db3.myinfo"), "Libur tanggal 17");
    EXPECT_EQ(db->scalar("select opr_insert from orvena_db3.myinfo"), "admin");
    EXPECT_EQ(
        db->scalar(
            "select abs(extract(epoch from tgl_insert - localtimestamp(0))) < 120 from orvena_db3.myinfo"),
        "t");
}

// A closing date entered as 5 March 10:00 is stored as 5 March 23:59:59.
TEST_F(Session, ClosingDatesAreStoredAtTheLastSecondOfTheirDay) {
    logonAs("admin");
    Dataset &tutup = *dm->QTutupBuku;
    tutup.close();
    tutup.open();
    tutup.edit();
    // Both the 10:00 time and the midnight time must move to 23:59:59 of their own day, in the
    // table and in the dataset field after the post.
    tutup.field(QStringLiteral("TRANSAKSI")).setValue(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    tutup.field(QStringLiteral("BUKU")).setValue(QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    tutup.post();
    EXPECT_EQ(db->scalar("select transaksi from orvena_db3.tutup_buku"), "2024-03-05 23:59:59");
    EXPECT_EQ(db->scalar("select buku from orvena_db3.tutup_buku"), "2023-12-31 23:59:59");
    EXPECT_EQ(tutup.field(QStringLiteral("TRANSAKSI")).asDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
}

TEST_F(Session, LocationProcessListFollowsTheCurrentLocationCode) {
    logonAs("admin");
    dm->currentLocationCode = QStringLiteral("21");
    Dataset &list = *dm->QLokasiProses;
    list.close();
    list.open();
    const int before = list.rowCount();
    // valueAt needs a column index, found by the lower-case name that fieldNames lists, while
    // field() is given the upper-case name.
    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ(list.valueAt(row, list.fieldNames().indexOf(QStringLiteral("kd_lokasi"))).toString(),
                  QStringLiteral("21"));
    // The new row must start with KD_LOKASI 21 without it being typed, and after reopening the
    // list holds one more row than before.
    list.append();
    EXPECT_EQ(list.field(QStringLiteral("KD_LOKASI")).asString(), QStringLiteral("21"));
    list.field(QStringLiteral("PROSES")).setValue(QStringLiteral("CELUP ULANG"));
    list.field(QStringLiteral("LOKASI")).setValue(QStringLiteral("MESIN 9"));
    list.post();
    list.close();
    list.open();
    EXPECT_EQ(list.rowCount(), before + 1);
}

// The period dialog is made once and starts on the server date the session read last.
TEST_F(Session, PeriodDialogStartsOnTheServerDate) {
    logonAs("admin");
    // Both ends of the period must equal the date part of QTime's JAM, the dialog must stay
    // hidden, and a second call must return the same object.
    TKriteria_Tanggal1_FRM *dialog = dm->createKriteriaTanggal();
    ASSERT_NE(dialog, nullptr);
    const QDate serverDate = dm->QTime->field(QStringLiteral("JAM")).asDate();
    EXPECT_TRUE(serverDate.isValid());
    EXPECT_EQ(dialog->startDate(), serverDate);
    EXPECT_EQ(dialog->endDate(), serverDate);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dm->createKriteriaTanggal(), dialog);
}
