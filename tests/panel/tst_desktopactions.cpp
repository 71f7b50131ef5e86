// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"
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

using namespace Qt::StringLiterals;

// Receives the URLs the program hands to the desktop, in place of the file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Carries the caught URL on to a QSignalSpy, which records signals and not plain slot calls.
    Q_SIGNAL void opened(const QUrl &url);
    // The desktop service finds this slot through the name "open" passed to setUrlHandler(), so
    // renaming it or changing its parameter breaks the tests at run time, not at compile time.
    Q_SLOT void open(const QUrl &url) { emit opened(url); }
};

class TestDesktopActions : public QObject {
    Q_OBJECT
private slots:
    void revealFolderCreatesItFirst_data();
    void revealFolderCreatesItFirst();
    void openHostsInEditor_data();
    void openHostsInEditor();
};

void TestDesktopActions::revealFolderCreatesItFirst_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("existsBefore");
    // None of the three levels exists under the fresh temporary home, so creating just the last
    // one would not be enough.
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
    // The handler is registered for the whole process and points at a local object. It is taken
    // off before the checks, because a failing check returns from the function at once.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QVERIFY2(QFileInfo(folder).isDir(), "the backups folder must exist before the file manager is asked");
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toUrl(), QUrl::fromLocalFile(folder));
}

void TestDesktopActions::openHostsInEditor_data()
{
    QTest::addColumn<bool>("handlerExists");
    // An invalid QVariant stands for "no error", which is what the store must report when a
    // handler took the file.
    QTest::addColumn<QVariant>("lastError");
    QTest::newRow("the desktop has a program for the file") << true << QVariant();
    QTest::newRow("no program opens text files") << false << QVariant(u"No program is set to open text files."_s);
}

void TestDesktopActions::openHostsInEditor()
{
    QFETCH(bool, handlerExists);
    QFETCH(QVariant, lastError);
    StoreFixture fixture("10.0.0.1 a.test\n");
    const auto store = fixture.makeStore();
    // Stages an edit that is not saved, so that the last check has something to lose.
    QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));

    // Without a handler and without xdg-open on the search path the desktop has nothing to open it with.
    UrlCatcher catcher;
    if (handlerExists)
        QDesktopServices::setUrlHandler(u"file"_s, &catcher, "open");
    QSignalSpy spy(&catcher, &UrlCatcher::opened);
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // The search path is emptied for this one call and put back before the checks, so a failing
    // check cannot leave the later tests without it.
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    DesktopActions().openHostsInEditor(store.get());
    qputenv("PATH", path);
    QDesktopServices::unsetUrlHandler(u"file"_s);

    QCOMPARE(spy.size(), handlerExists ? 1 : 0);
    if (handlerExists)
        QCOMPARE(spy.first().first().toUrl(), QUrl(u"file:///etc/hosts"_s));
    // Compared in both cases: the message must appear when nothing opens the file and stay away
    // when something does.
    QCOMPARE(store->lastErrorValue(), lastError);
    QVERIFY2(store->hasUnsavedChanges(), "opening the editor never touches the staged edits");
}

QTEST_MAIN(TestDesktopActions)
#include "tst_desktopactions.moc"
