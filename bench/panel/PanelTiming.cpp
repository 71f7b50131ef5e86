// SPDX-License-Identifier: GPL-3.0-or-later
// Times the panel as the user meets it: from the tray click to the first frame of the open panel, from a
// click on a row to the first frame that shows the row switched, and from a key typed into the search field
// to the first frame of the filtered list, on generated hosts files.
//
//   vandrell_panel_timing [mappings ...]        (default: 50 100000)
#include "HeapRelease.h"
#include "MemoryUsage.h"
#include "PanelWindow.h"
#include "model/HostsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

namespace {

constexpr int repetitions = 7;

QByteArray hostsFile(int mappings)
{
    std::vector<int> order(static_cast<std::size_t>(mappings));
    for (int i = 0; i < mappings; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    QByteArray text = "127.0.0.1 localhost\n255.255.255.255 broadcasthost\n::1 localhost\n";
    for (const int i : order) {
        text += (i % 250 == 0 ? "# " : "") + QByteArray("10.") + QByteArray::number(i / 65536) + '.' +
                QByteArray::number(i / 256 % 256) + '.' + QByteArray::number(i % 256) + " host-" +
                QByteArray::number(i) + ".test\n";
    }
    return text;
}

// Milliseconds from now until the first frame the window puts out after `act` ran and `ready` holds.
template<typename Act> double msUntilFrames(QQuickWindow &window, Act act, std::function<bool()> ready = {})
{
    // The render thread's frameSwapped arrives as a queued call, possibly after this function returned:
    // the state it sets outlives the wait.
    struct Wait {
        bool active = true;
        bool done = false;
        std::function<bool()> ready;
    };
    const auto wait = std::make_shared<Wait>();
    wait->ready = std::move(ready);
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [wait] {
        if (wait->active && !wait->done)
            wait->done = !wait->ready || wait->ready();
    });
    QElapsedTimer timer;
    timer.start();
    act();
    while (!wait->done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
    wait->active = false;
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

// The delegates of a list are its items' children in the item tree, not in the object tree.
void collectRows(QQuickItem *item, QList<QQuickItem *> &rows)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == QLatin1String("entryRow"))
            rows.append(child);
        else
            collectRows(child, rows);
    }
}

QQuickItem *topRow(QQuickWindow &window)
{
    QList<QQuickItem *> rows;
    collectRows(window.contentItem(), rows);
    QQuickItem *best = nullptr;
    for (QQuickItem *row : rows) {
        if (row->isVisible() && (!best || row->y() < best->y()))
            best = row;
    }
    return best;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, int mappings, const std::vector<double> &ms)
{
    std::printf("%-28s %7d mappings: median %7.1f ms, max %7.1f ms\n", what, mappings, median(ms),
                *std::max_element(ms.begin(), ms.end()));
}

void timePanel(int mappings)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("hosts")));
    if (!file.open(QIODevice::WriteOnly) || file.write(hostsFile(mappings)) < 0)
        qFatal("cannot write the hosts file");
    file.close();
    HostsStore store(HostsStoreEnvironment{.hostsPath = file.fileName()});
    releaseFreedMemoryAfterLoads(&store); // as the program does
    PanelWindow panel(&store, PanelWindow::Mode::BesideTrayIcon);
    const QRect icon(1000, 0, 24, 24);

    std::vector<double> open, openWithRows, toggle;
    for (int i = 0; i < repetitions; ++i) {
        // The peak of the openings after the first, which also creates the window's graphics: each one
        // reads the file again while the rows of the previous reading are shown.
        if (i == 1)
            resetPeakResident();
        // Each opening reads the file again, since nothing is staged.
        open.push_back(msUntilFrames(panel, [&] { panel.toggleBeside(icon); }));
        panel.hide();
        QTest::qWait(50);
        // The same, until a frame shows the rows of the file just read: a reload gives every entry a new id.
        QUuid before;
        const auto topId = [&] { return topRow(panel) ? topRow(panel)->property("entryId").toUuid() : QUuid(); };
        openWithRows.push_back(msUntilFrames(
            panel, [&] { before = topId(), panel.toggleBeside(icon); },
            [&] { return !topId().isNull() && topId() != before; }));
        QTest::qWait(50);

        // A switched-off row sorts after every switched-on one: with many mappings it leaves the view and
        // its item goes, and the frame shows the next row at the top.
        QPointer<QQuickItem> row = topRow(panel);
        const QPointF centre = row->mapToScene(QPointF(60, row->height() / 2));
        const QUuid id = row->property("entryId").toUuid();
        const bool wasEnabled = row->property("isEnabled").toBool();
        toggle.push_back(msUntilFrames(
            panel, [&] { QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, centre.toPoint()); },
            [&] { return row.isNull() || topRow(panel) != row || row->property("isEnabled").toBool() != wasEnabled; }));
        // Switch it back so that the next opening finds nothing staged.
        store.toggle(id);
        QTest::qWait(50);
        panel.hide();
        QTest::qWait(50);
    }
    const std::size_t openingPeak = peakResidentBytes();
    const std::size_t openedResident = residentBytes();
    // Typing into the search field, one key at a time, then taking the keys back: from each key to the
    // first frame after the list was filtered again. The rows' text is gathered once the field has the
    // focus: first a key typed as the field takes it, then, as a person clicks the field and then types, keys
    // from 300 ms after the focus.
    resetPeakResident();
    std::vector<double> keyAtFocus, firstKey, keystroke;
    const auto searchField = [&] { return panel.rootObject()->findChild<QQuickItem *>(QStringLiteral("searchField")); };
    const auto listFilter = [&] {
        auto *list = panel.rootObject()->findChild<QQuickItem *>(QStringLiteral("entryList"));
        return list ? list->property("model").value<QObject *>() : nullptr;
    };
    const auto filtered = [&] { return !listFilter()->property("searching").toBool(); };
    panel.toggleBeside(icon);
    QTest::qWait(200);
    if (QQuickItem *search = searchField(); search && search->isVisible() && listFilter()) {
        // Rows that all match as they are shown change nothing on screen: the window draws a frame anyway.
        QObject::connect(listFilter(), SIGNAL(searchingChanged()), &panel, SLOT(update()));
        search->forceActiveFocus();
        keyAtFocus.push_back(msUntilFrames(
            panel, [&] { QTest::keyClick(&panel, 'h'); }, filtered));
        QTest::qWait(30);
        msUntilFrames(
            panel, [&] { QTest::keyClick(&panel, Qt::Key_Backspace); }, filtered);
        panel.hide();
        QTest::qWait(50);
        panel.toggleBeside(icon);
        QTest::qWait(200);
        searchField()->forceActiveFocus();
        QTest::qWait(300);
        const QByteArray typed = "host-12345";
        for (const char key : typed) {
            (firstKey.empty() ? firstKey : keystroke)
                .push_back(msUntilFrames(
                    panel, [&] { QTest::keyClick(&panel, key); }, filtered));
            QTest::qWait(30);
        }
        for (qsizetype i = 0; i < typed.size(); ++i) {
            keystroke.push_back(msUntilFrames(
                panel, [&] { QTest::keyClick(&panel, Qt::Key_Backspace); }, filtered));
            QTest::qWait(30);
        }
    }
    const std::size_t searchPeak = peakResidentBytes();
    const std::size_t searchResident = residentBytes();
    // What stays once the panel has closed with the field empty, after the program has let go of what it
    // freed.
    panel.hide();
    QTest::qWait(1500);
    const std::size_t closedResident = residentBytes();

    // Twenty more openings, each with a search typed and taken back: the resident memory with the panel
    // open and a search's rows shown, and once it has closed again.
    std::vector<double> openResident, closedAgain;
    resetPeakResident();
    for (int i = 0; i < 20 && listFilter(); ++i) {
        panel.toggleBeside(icon);
        QTest::qWait(100);
        if (QQuickItem *search = searchField(); search && search->isVisible()) {
            search->forceActiveFocus();
            for (const char key : QByteArray("host-1")) {
                msUntilFrames(
                    panel, [&] { QTest::keyClick(&panel, key); }, filtered);
                QTest::qWait(20);
            }
            openResident.push_back(double(residentBytes()) / 1e6);
            for (int back = 0; back < 6; ++back)
                msUntilFrames(
                    panel, [&] { QTest::keyClick(&panel, Qt::Key_Backspace); }, filtered);
        }
        panel.hide();
        QTest::qWait(1200);
        closedAgain.push_back(double(residentBytes()) / 1e6);
    }

    report("open: first frame", mappings, open);
    report("open: frame with new rows", mappings, openWithRows);
    report("switch a row: its frame", mappings, toggle);
    if (!firstKey.empty()) {
        report("search: key at the focus", mappings, keyAtFocus);
        report("search: first key's frame", mappings, firstKey);
        report("search: other keys' frames", mappings, keystroke);
    }
    std::printf("%-28s %7d mappings: resident %.0f MB, peak %.0f MB\n", "memory: reopening", mappings,
                double(openedResident) / 1e6, double(openingPeak) / 1e6);
    std::printf("%-28s %7d mappings: resident %.0f MB, peak %.0f MB\n", "memory: searching", mappings,
                double(searchResident) / 1e6, double(searchPeak) / 1e6);
    std::printf("%-28s %7d mappings: resident %.0f MB\n", "memory: closed after search", mappings,
                double(closedResident) / 1e6);
    if (!openResident.empty()) {
        std::printf("%-28s %7d mappings: searching %.0f, %.0f MB (first, last; most %.0f), closed %.0f, %.0f MB "
                    "(most %.0f), peak %.0f MB\n",
                    "memory: 20 more openings", mappings, openResident.front(), openResident.back(),
                    *std::max_element(openResident.begin(), openResident.end()), closedAgain.front(),
                    closedAgain.back(), *std::max_element(closedAgain.begin(), closedAgain.end()),
                    double(peakResidentBytes()) / 1e6);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PanelWindow::chooseRenderer(); // as the program does
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {50, 100000};
    for (const int mappings : sizes)
        timePanel(mappings);
    return 0;
}
