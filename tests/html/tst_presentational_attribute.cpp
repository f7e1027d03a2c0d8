#include "html/presentational_attribute.h"

#include <QtTest>

using namespace orvel;

class PresentationalAttributeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void length_data();
    void length();
    void legacyColor_data();
    void legacyColor();
};

void PresentationalAttributeTest::length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numberOnly");
    QTest::addColumn<bool>("multiLength");
    QTest::addColumn<QString>("css");

    QTest::newRow("plain") << "100" << false << false << "100px";
    QTest::newRow("leading blank and px") << " 100px" << false << false << "100px";
    QTest::newRow("trailing letters") << "100abc" << false << false << "100px";
    QTest::newRow("percent") << "50%" << false << false << "50%";
    QTest::newRow("percent after blank") << "50 %" << false << false << "50%";
    QTest::newRow("multi-length star") << "3*" << false << true << "3";
    QTest::newRow("star without multi-length") << "3*" << false << false << "3px";
    QTest::newRow("first of star and percent wins") << "3%*" << false << true << "3%";
    QTest::newRow("clamped high") << "99999" << false << false << "8191px";
    QTest::newRow("clamped low") << "-99999" << false << false << "-8192px";
    QTest::newRow("negative") << "-20" << false << false << "-20px";
    QTest::newRow("plus sign") << "+7" << false << false << "7px";
    QTest::newRow("number only drops percent") << "50%" << true << false << "50";
    QTest::newRow("number only multi-length") << "3*" << true << true << "3";
    QTest::newRow("no-break space before") << QString(QChar(0xA0)) + "12" << false << false << "12px";
    QTest::newRow("digits of another script read as 0")
        << QString(QChar(0x0663)) + QChar(0x0664) << false << false << "0px";
    QTest::newRow("empty") << "" << false << false << QString();
    QTest::newRow("blanks") << "  \t" << false << false << QString();
    QTest::newRow("no digit") << "px" << false << false << QString();
    QTest::newRow("sign only") << "-" << false << false << QString();
}

void PresentationalAttributeTest::length()
{
    QFETCH(QString, text);
    QFETCH(bool, numberOnly);
    QFETCH(bool, multiLength);
    QFETCH(QString, css);
    const QString got = lengthAttributeText(text, numberOnly, multiLength);
    QCOMPARE(got.isNull(), css.isNull());
    QCOMPARE(got, css);
}

void PresentationalAttributeTest::legacyColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("css");

    QTest::newRow("fooblue") << "fooblue"
                             << "#f0b0e0";
    QTest::newRow("twelve digits") << "1a2b3c4d5e6f"
                                   << "#1a3c5e";
    QTest::newRow("letters read as 0") << "zz1122"
                                       << "#001122";
    QTest::newRow("short last run") << "#12345"
                                    << "#123450";
    QTest::newRow("upper case") << "ABCDEF"
                                << "#abcdef";
    QTest::newRow("common leading zeros dropped") << "001200340056"
                                                  << "#123456";
    // Non-zero digits only in the last place of every run keep the last two digits instead of turning black.
    QTest::newRow("last place only") << "000100020003"
                                     << "#010203";
    QTest::newRow("last place of two-digit runs") << "0a0b0c"
                                                  << "#0a0b0c";
    QTest::newRow("all zero") << "000000"
                              << "#000000";
    QTest::newRow("three characters") << "xyz" << QString();
    QTest::newRow("hash and three") << "#abc" << QString();
}

void PresentationalAttributeTest::legacyColor()
{
    QFETCH(QString, text);
    QFETCH(QString, css);
    const QString got = legacyColorText(text);
    QCOMPARE(got.isNull(), css.isNull());
    QCOMPARE(got, css);
}

QTEST_GUILESS_MAIN(PresentationalAttributeTest)
#include "tst_presentational_attribute.moc"
