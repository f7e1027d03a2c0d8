// The fixed-font slot on a machine whose font system answers "monospace" with a family that is not
// monospace at all: the slot still gets a fixed-pitch family. And the choice between the answer and
// another family, made by the advances of the answer's glyphs, not by the font database's flag:
// measured with the variants of the generated test font, which this test alone loads.

#include "settings/orvel_settings.h"
#include "settings/orvel_settings_p.h"

#include "settings_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class FixedFontTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void defaultFixedSlotIsFixedPitch();
    void configuredFixedFontIsKept();
    void oneAdvance_data();
    void oneAdvance();
    void monospaceAnswerOfOneAdvanceIsKept();
    void proportionalAnswerIsReplaced();

private:
    std::unique_ptr<SettingsFixture> m_fixture;
};

void FixedFontTest::initTestCase()
{
    m_fixture.reset(new SettingsFixture);
    QVERIFY(m_fixture->isValid());
    // The machine this test makes: the answer for monospace is a proportional family.
    QFont monospace(QStringLiteral("Monospace"));
    monospace.setStyleHint(QFont::TypeWriter);
    monospace.setFixedPitch(true);
    const QFontInfo info(monospace);
    QVERIFY2(!info.fixedPitch(), qPrintable(info.family()));
    QVERIFY2(QFontDatabase().isFixedPitch(QStringLiteral("DejaVu Sans Mono")), "DejaVu Sans Mono is not installed");
    for (const char* variant : {"dual", "proportional"}) {
        const QString file = QStringLiteral(ORVEL_TEST_EXTRA_FONT_DIR "/orvel-test-%1.ttf").arg(QLatin1String(variant));
        QVERIFY2(QFontDatabase::addApplicationFont(file) >= 0, qPrintable(file));
    }
}

void FixedFontTest::init()
{
    m_fixture->writeConfigs(QString(), QString());
}

void FixedFontTest::defaultFixedSlotIsFixedPitch()
{
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nStandardFont=DejaVu Sans\n"));
    const OrvelSettings settings;
    const QString fixed = settings.fixedFontName();
    QVERIFY(!fixed.isEmpty());
    QVERIFY2(QFontInfo(QFont(fixed)).fixedPitch(), qPrintable(fixed));
    QCOMPARE(settings.lookupFont(1), fixed);
}

void FixedFontTest::configuredFixedFontIsKept()
{
    // A family the user names is the user's choice, fixed-pitch or not.
    m_fixture->writeEngine(QStringLiteral("[HTML Settings]\nFixedFont=DejaVu Serif\n"));
    const OrvelSettings settings;
    QCOMPARE(settings.fixedFontName(), QStringLiteral("DejaVu Serif"));
}

void FixedFontTest::oneAdvance_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("oneAdvance");
    QTest::newRow("test font") << "Orvel Test" << true;
    QTest::newRow("wide CJK glyphs") << "Orvel Test Dual" << true;
    QTest::newRow("narrow ASCII glyphs") << "Orvel Test Proportional" << false;
    QTest::newRow("not installed") << "Orvel Test Nowhere" << false;
}

void FixedFontTest::oneAdvance()
{
    QFETCH(QString, family);
    QTEST(orvel::hasOneAdvance(family), "oneAdvance");
}

void FixedFontTest::monospaceAnswerOfOneAdvanceIsKept()
{
    // Its CJK glyphs are two ems wide: the font database does not count it as fixed-pitch, yet the ASCII
    // text of pre and code lines up in it, and it is the family the system shows such text in.
    const QString dual = QStringLiteral("Orvel Test Dual");
    QVERIFY(!QFontInfo(QFont(dual)).fixedPitch());
    QCOMPARE(orvel::fixedFamilyFor(dual), dual);
}

void FixedFontTest::proportionalAnswerIsReplaced()
{
    const QString fixed = orvel::fixedFamilyFor(QStringLiteral("Orvel Test Proportional"));
    QVERIFY(fixed != QLatin1String("Orvel Test Proportional"));
    QVERIFY2(QFontInfo(QFont(fixed)).fixedPitch(), qPrintable(fixed));
}

// fontconfig reads its configuration once, when the application's font database starts: the
// configuration of this test goes in place before that. It takes the test tree's own one and puts
// a proportional family in front of every request for monospace.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const QByteArray base = qgetenv("FONTCONFIG_FILE");
    QFile config(dir.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(config.fileName()));
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n");
    config.write("  <include ignore_missing=\"yes\">" + (base.isEmpty() ? QByteArray("/etc/fonts/fonts.conf") : base)
        + "</include>\n");
    config.write("  <match target=\"pattern\">\n"
                 "    <test name=\"family\" qual=\"any\"><string>monospace</string></test>\n"
                 "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>DejaVu Sans</string></edit>\n"
                 "  </match>\n</fontconfig>\n");
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    QApplication app(argc, argv);
    FixedFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fixed_font.moc"
