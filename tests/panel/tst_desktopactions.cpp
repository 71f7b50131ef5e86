// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/DesktopActions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Receives the URLs the program hands to the desktop, in place of the file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    Q_SIGNAL void opened(const QUrl &url);
    Q_SLOT void open(const QUrl &url) { emit opened(url); }
};

class TestDesktopActions : public QObject {
    Q_OBJECT
private slots:
    void revealFolderCreatesItFirst_data();
    void revealFolderCreatesItFirst();
    void openHostsInEditorStartsTheDesktopOpener();
};

void TestDesktopActions::revealFolderCreatesItFirst_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("existsBefore");
    QTest::newRow("missing folder with missing parents") << "share/Vandrell/Backups" << false;
    QTest::newRow("folder that exists") << "Backups" << true;
}

void TestDesktopActions::revealFolderCreatesItFirst()
{
    QFETCH(QString, relative);
    QFETCH(bool, existsBefore);
    QTemporaryDir home;
    const QString folder = home.filePath(relative);
    if (existsBefore)
        QVERIFY(QDir().mkpath(folder));

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QSignalSpy spy(&catcher, &UrlCatcher::opened);
    DesktopActions().revealFolder(folder);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QVERIFY2(QFileInfo(folder).isDir(), "the backups folder must exist before the file manager is asked");
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toUrl(), QUrl::fromLocalFile(folder));
}

void TestDesktopActions::openHostsInEditorStartsTheDesktopOpener()
{
    // A stand-in for xdg-open on the search path that records its arguments.
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("arguments"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
    opener.close();
    QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

    DesktopActions().openHostsInEditor();
    qputenv("PATH", path);

    QTRY_VERIFY2(QFile::exists(record), "the opener must have been started");
    QFile arguments(record);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(arguments.readAll(), QByteArray("/etc/hosts\n"));
}

QTEST_MAIN(TestDesktopActions)
#include "tst_desktopactions.moc"
