// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's command line, run with no display at all: what it answers needs none, so it must not
// even try to reach one (without a display Qt's platform plugin would abort the program). And the one
// version of the build, as the program, the man page and the metainfo give it, against debian/changelog.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void versionMatchesTheChangelog();

private:
    // Runs the program with `arguments` and fails the test when it does not end by itself.
    bool run(const QStringList &arguments, QProcess &program, const QString &locale = u"C.UTF-8"_s) const;

    QTemporaryDir m_runtime;
};

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void TestCommandLine::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    QVERIFY(QFile::setPermissions(m_runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

bool TestCommandLine::run(const QStringList &arguments, QProcess &program, const QString &locale) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"LANGUAGE"_s})
        environment.remove(name);
    environment.insert(u"LC_ALL"_s, locale);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANDRELL_PROGRAM), arguments);
    if (program.waitForFinished(30000))
        return true;
    program.kill();
    program.waitForFinished();
    return false;
}

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");

    const QString help =
        uR"(^Usage: \S*vandrell \[options\]\n.+\n\nOptions:\n  -h, --help +\S.*\n  -v, --version +\S.*\n$)"_s;
    const QString version = u"^Vandrell "_s + QRegularExpression::escape(QStringLiteral(VANDRELL_VERSION)) + u"\n$"_s;
    const QString c = u"C.UTF-8"_s;
    const QString usage = uR"(\nUsage: \S*vandrell \[options\]\n)"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << c << 0 << help << u"^$"_s;
    QTest::newRow("-h") << QStringList{u"-h"_s} << c << 0 << help << u"^$"_s;
    QTest::newRow("--version") << QStringList{u"--version"_s} << c << 0 << version << u"^$"_s;
    QTest::newRow("-v") << QStringList{u"-v"_s} << c << 0 << version << u"^$"_s;
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << c << 2 << u"^$"_s << u"^\\S.*bogus.*"_s + usage;
    QTest::newRow("unknown short options") << QStringList{u"-hv"_s} << c << 2 << u"^$"_s << u"hv.*"_s + usage;
    QTest::newRow("an argument") << QStringList{u"hosts"_s} << c << 2 << u"^$"_s << u"^\\S.*hosts"_s + usage;
    QTest::newRow("an unknown option after --version")
        << QStringList{u"--version"_s, u"--bogus"_s} << c << 2 << u"^$"_s << u"bogus.*"_s + usage;
    QTest::newRow("--help in German")
        << QStringList{u"--help"_s} << u"de_DE.UTF-8"_s << 0
        << u"\n  -h, --help +Diese Hilfe anzeigen und beenden\\.\n  -v, --version +Die Version anzeigen und beenden\\.\n$"_s
        << u"^$"_s;
    QTest::newRow("an argument, in Swedish")
        << QStringList{u"hosts"_s} << u"sv_SE.UTF-8"_s << 2 << u"^$"_s << u"^Oväntat argument: hosts\n"_s;
    // Qt's own options are the GUI application's: the command line lets them through to it.
    QTest::newRow("-platform and --version")
        << QStringList{u"-platform"_s, u"xcb"_s, u"--version"_s} << c << 0 << version << u"^$"_s;
    QTest::newRow("-session, as a session manager restores the program, and -v")
        << QStringList{u"-session"_s, u"10a1b2c3_1"_s, u"-v"_s} << c << 0 << version << u"^$"_s;
    // The packagers' diagnostic builds the panel off screen and says one line when all is well.
    QTest::newRow("--check-modules") << QStringList{u"--check-modules"_s} << c << 0 << u"^$"_s
                                     << u"^all [1-9][0-9]* QML files and the panel loaded\n$"_s;
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcess program;
    QVERIFY2(run(arguments, program, locale), "the program must answer and end by itself");
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QVERIFY2(program.exitCode() == status, qPrintable(u"status %1: "_s.arg(program.exitCode()) + err));
    QVERIFY2(QRegularExpression(output, QRegularExpression::DotMatchesEverythingOption).match(out).hasMatch(),
             qPrintable(out));
    QVERIFY2(QRegularExpression(errors, QRegularExpression::DotMatchesEverythingOption).match(err).hasMatch(),
             qPrintable(err));
    QVERIFY2(!out.contains(u"check-modules"_s), "the diagnostic stays out of the help");
}

void TestCommandLine::versionMatchesTheChangelog()
{
    // The newest entry comes first: "vandrell (VERSION) DISTRIBUTION; urgency=...". Its upstream part is
    // the version without an epoch ("1:") and without a Debian revision ("-1").
    const QString changelog = readAll(QStringLiteral(VANDRELL_CHANGELOG));
    const QRegularExpressionMatch entry =
        QRegularExpression(uR"(^vandrell \((?:\d+:)?([^)\s-]+)(?:-[^)\s]+)?\) )"_s).match(changelog);
    QVERIFY2(entry.hasMatch(), "debian/changelog must begin with an entry of the package");
    const QString version = entry.captured(1);
    QCOMPARE(QStringLiteral(VANDRELL_VERSION), version);

    QProcess program;
    QVERIFY(run({u"--version"_s}, program));
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), u"Vandrell "_s + version + u'\n');

    const QString manPage = readAll(QStringLiteral(VANDRELL_MAN_PAGE));
    const QRegularExpressionMatch title =
        QRegularExpression(uR"re(\n\.TH VANDRELL 1 "[^"]+" "Vandrell ([^"]+)")re"_s).match(manPage);
    QVERIFY2(title.hasMatch(), "the man page has a title line with the program's version");
    QCOMPARE(title.captured(1), version);

    const QString metainfo = readAll(QStringLiteral(VANDRELL_METAINFO));
    const QRegularExpressionMatch release =
        QRegularExpression(uR"re(<release version="([^"]+)" date="\d{4}-\d{2}-\d{2}")re"_s).match(metainfo);
    QVERIFY2(release.hasMatch(), "the metainfo names a release with its date");
    QCOMPARE(release.captured(1), version);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
