// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `vandrell --check-modules` run on a copy of the program whose qt.conf points at a QML import folder made
// of links to Qt's own modules, with some of them left out as if their package were not installed.
class TestModuleCheck : public QObject {
    Q_OBJECT
private slots:
    void reportsMissingModules_data();
    void reportsMissingModules();
};

namespace {

// Links every entry of `from` into `to`, except the relative paths in `leftOut`; a folder that holds a
// left-out path is rebuilt of links one level further down.
bool linkTree(const QString &from, const QString &to, const QStringList &leftOut, const QString &relative = {})
{
    if (!QDir().mkpath(to))
        return false;
    const auto entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        if (leftOut.contains(path))
            continue;
        const bool holdsLeftOut = std::any_of(leftOut.begin(), leftOut.end(),
                                              [&](const QString &out) { return out.startsWith(path + u'/'); });
        const QString target = to + u'/' + entry.fileName();
        if (holdsLeftOut ? !linkTree(entry.filePath(), target, leftOut, path) : !QFile::link(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

void TestModuleCheck::reportsMissingModules_data()
{
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reported");
    QTest::newRow("every module installed") << QStringList{} << 0 << "the panel loaded";
    QTest::newRow("no shapes module") << QStringList{u"QtQuick/Shapes"_qs} << 1 << "QtQuick.Shapes";
    QTest::newRow("no controls module") << QStringList{u"QtQuick/Controls"_qs} << 1 << "QtQuick.Controls";
    QTest::newRow("no layouts module") << QStringList{u"QtQuick/Layouts"_qs} << 1 << "QtQuick.Layouts";
}

void TestModuleCheck::reportsMissingModules()
{
    QFETCH(QStringList, leftOut);
    QFETCH(int, status);
    QFETCH(QString, reported);

    QTemporaryDir dir;
    const QString imports = dir.filePath(u"qml"_qs);
    QVERIFY(linkTree(QLibraryInfo::path(QLibraryInfo::QmlImportsPath), imports, leftOut));
    const QString program = dir.filePath(u"vandrell"_qs);
    QVERIFY(QFile::copy(QStringLiteral(VANDRELL_PROGRAM), program));
    QFile conf(dir.filePath(u"qt.conf"_qs));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(
        QStringLiteral("[Paths]\nPrefix=%1\nPlugins=%2\nQmlImports=%3\n")
            .arg(QLibraryInfo::path(QLibraryInfo::PrefixPath), QLibraryInfo::path(QLibraryInfo::PluginsPath), imports)
            .toUtf8());
    conf.close();

    QProcess check;
    check.start(program, {u"--check-modules"_qs});
    QVERIFY(check.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(check.readAllStandardError());
    QVERIFY2(output.contains(reported), qPrintable(output));
    QCOMPARE(check.exitStatus(), QProcess::NormalExit);
    QCOMPARE(check.exitCode(), status);
}

QTEST_GUILESS_MAIN(TestModuleCheck)
#include "tst_modulecheck.moc"
