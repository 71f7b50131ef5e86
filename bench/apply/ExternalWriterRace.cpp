// SPDX-License-Identifier: GPL-3.0-or-later
// Applies while another program rewrites /etc/hosts every few milliseconds, as root through the real
// helper: how many applies were written, refused by the program's own check, refused by the helper's,
// and how many of the other program's changes a written apply undid. Run only inside in-private-etc,
// where /etc is a throwaway copy (scripts/external-writer-race does that).
//
// The other program reads the file, moves its counter line "# external N" to N+1 and writes the file in
// place, or (with "replace") writes a new file beside it and renames that over it. Before each write it
// checks the counter it finds: one older than its last write means an apply replaced the file with a text
// made before that write, which is a lost change.
#include "apply/ApplyWorkflow.h"
#include "model/HostsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {

const QString hostsPath = QStringLiteral("/etc/hosts");

class ExternalWriter {
public:
    ExternalWriter(std::chrono::microseconds period, bool replaces)
        : m_replaces(replaces)
        , m_thread([this, period] { run(period); })
    {}
    ~ExternalWriter()
    {
        m_stop = true;
        m_thread.join();
    }
    int writes() const { return m_writes; }
    int lost() const { return m_lost; }

private:
    void run(std::chrono::microseconds period)
    {
        static const QRegularExpression counter(QStringLiteral("# external (\\d+)\\n"));
        long long last = 0;
        while (!m_stop) {
            QFile file(hostsPath);
            if (file.open(QIODevice::ReadOnly)) {
                QString text = QString::fromUtf8(file.readAll());
                file.close();
                const QRegularExpressionMatch found = counter.match(text);
                const long long seen = found.hasMatch() ? found.captured(1).toLongLong() : 0;
                if (seen < last)
                    ++m_lost;
                last = std::max(last, seen) + 1;
                const QString line = QStringLiteral("# external %1\n").arg(last);
                text =
                    found.hasMatch() ? text.replace(found.capturedStart(), found.capturedLength(), line) : text + line;
                if (m_replaces) {
                    QFile fresh(hostsPath + QStringLiteral(".external"));
                    if (fresh.open(QIODevice::WriteOnly | QIODevice::Truncate) && fresh.write(text.toUtf8()) >= 0) {
                        fresh.close();
                        if (std::rename("/etc/hosts.external", "/etc/hosts") == 0)
                            ++m_writes;
                    }
                } else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    file.write(text.toUtf8());
                    file.close();
                    ++m_writes;
                }
            }
            std::this_thread::sleep_for(period);
        }
    }

    const bool m_replaces;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_writes = 0;
    std::atomic<int> m_lost = 0;
    std::thread m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral("/etc/.vandrell-private-etc"))) {
        std::fprintf(stderr, "refusing to run outside a private /etc (use scripts/external-writer-race)\n");
        return 2;
    }
    const int applies = argc > 1 ? std::atoi(argv[1]) : 100;
    const int periodMicroseconds = argc > 2 ? std::atoi(argv[2]) : 5000;
    const bool replaces = argc > 3 && std::string_view(argv[3]) == "replace";

    QFile seed(hostsPath);
    if (!seed.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    seed.write("127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost\n# external 0\n");
    seed.close();

    int written = 0, refusedByProgram = 0, refusedByHelper = 0, otherFailures = 0;
    {
        ExternalWriter writer{std::chrono::microseconds(periodMicroseconds), replaces};
        HostsStore store(HostsStoreEnvironment{.backupsFolder = QDir::tempPath() + QStringLiteral("/race-backups")});
        ApplyWorkflow::attachTo(store);
        for (int i = 0; i < applies; ++i) {
            store.load();
            store.add(QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1),
                      {QStringLiteral("apply-%1.test").arg(i)});
            bool started = false;
            const QMetaObject::Connection watch = QObject::connect(&store, &HostsStore::isApplyingChanged, &store,
                                                                   [&] { started = started || store.isApplying(); });
            store.apply();
            (void)QTest::qWaitFor([&] { return !store.isApplying(); }, 10000);
            QObject::disconnect(watch);
            const QString error = store.lastError().value_or(QString());
            if (!store.lastError())
                ++written;
            else if (error.startsWith(QStringLiteral("The hosts file was changed")))
                ++(started ? refusedByHelper : refusedByProgram);
            else
                ++otherFailures;
            // A fresh backup name each time: backups are named by the second.
            QDir(QDir::tempPath() + QStringLiteral("/race-backups")).removeRecursively();
        }
        // Let the other program look at the file once more after the last apply.
        std::this_thread::sleep_for(std::chrono::microseconds(periodMicroseconds) * 3);
        std::printf("%d applies, another program %s every %d us (%d writes):\n", applies,
                    replaces ? "replacing the file" : "writing the file in place", periodMicroseconds, writer.writes());
        std::printf("  written %d, refused by the program's check %d, refused by the helper's %d, other failures %d\n",
                    written, refusedByProgram, refusedByHelper, otherFailures);
        std::printf("  the other program's changes undone by a written apply: %d\n", writer.lost());
    }
    return 0;
}
