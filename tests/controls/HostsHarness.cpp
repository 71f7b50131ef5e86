// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsHarness.h"

#include "apply/ApplyWorkflow.h"
#include "translations/Translations.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QSaveFile>

namespace {
// Gives tests a hosts store that works on files under m_dir, with a shell script in place of the
// authentication and the write. The constructor writes an empty hosts file, builds the store on it
// and attaches the apply workflow. An apply then starts the script, which notes its start and
// waits until finishAuthentication hands it an exit status; the script itself does not touch the
// hosts file. Entries leave as plain maps, while font, language and layout direction are changed
// for the whole application.
QVariantMap rowFields(const HostEntry &entry)
{
    return {{QStringLiteral("entryId"), entry.id},
            {QStringLiteral("ip"), entry.ip},
            {QStringLiteral("hostnames"), entry.hostnames},
            {QStringLiteral("isEnabled"), entry.isEnabled},
            {QStringLiteral("isSystem"), entry.isSystem()}};
}
} // namespace

HostsHarness::HostsHarness(QObject *parent)
    : QObject(parent)
    , m_font(QGuiApplication::font())
{
    writeFile(QString());
    const QString gate = m_dir.filePath(QStringLiteral("authentication"));
    // Each run adds a line to the .starts file, then polls for the .status file every 0.02 seconds
    // and removes it, so one status releases one run. Status 0 prints "written" and exits with 0;
    // 126, say, prints nothing and exits with 126.
    const QString step =
        QStringLiteral("echo started >> '%1.starts'; while [ ! -e '%1.status' ]; do sleep 0.02; done; "
                       "status=$(cat '%1.status'); rm '%1.status'; [ \"$status\" != 0 ] || echo written; exit $status")
            .arg(gate);
    m_store = std::make_unique<HostsStore>(HostsStoreEnvironment{
        .hostsPath = path(),
        .backupsFolder = m_dir.filePath(QStringLiteral("Backups")),
        .writeCommand = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), step, QStringLiteral("fake-pkexec")}});
    ApplyWorkflow::attachTo(*m_store);
}

HostsHarness::~HostsHarness() = default;

QString HostsHarness::path() const
{
    return m_dir.filePath(QStringLiteral("hosts"));
}

void HostsHarness::useFile(const QString &text)
{
    // The file has to be written first, because load reads it from disk.
    writeFile(text);
    m_store->load();
}

QString HostsHarness::fixture(const QString &name) const
{
    QFile file(QDir(QStringLiteral(VANDRELL_TEST_DATA_DIR)).filePath(name));
    // qFatal ends the test program, so a missing fixture is not mistaken for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

void HostsHarness::writeFile(const QString &text)
{
    QFile file(path());
    // Rewrites the existing file in place, unlike replaceFile. An empty text writes 0 bytes, which
    // is no error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write the test hosts file %s", qPrintable(path()));
}

void HostsHarness::removeFile()
{
    QFile::remove(path());
}

void HostsHarness::replaceFile(const QString &text)
{
    // QSaveFile writes a temporary file and renames it over the path on commit, so the path then
    // leads to a different file, as after a save in many editors.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        qFatal("cannot replace the test hosts file %s", qPrintable(path()));
}

void HostsHarness::watchFile()
{
    // A second call keeps the watcher that is already there.
    if (!m_watcher)
        m_watcher = std::make_unique<HostsFileWatcher>(m_store.get());
}

QVariantMap HostsHarness::customEntry(int index) const
{
    // value() gives a default entry for an index out of range, so the caller gets a map of default
    // fields.
    return rowFields(m_store->customEntries().value(index));
}

QVariantMap HostsHarness::systemEntry(int index) const
{
    return rowFields(m_store->systemEntries().value(index));
}

QStringList HostsHarness::customNames() const
{
    QStringList names;
    for (const HostEntry &entry : m_store->customEntries())
        names.append(entry.hostnames.value(0));
    return names;
}

bool HostsHarness::isEnabled(const QVariant &id) const
{
    // An unknown id yields a default entry, whose flag says nothing; contains() makes the answer
    // false for it.
    return m_store->entries().value(id.toUuid()).isEnabled && contains(id);
}

bool HostsHarness::contains(const QVariant &id) const
{
    return m_store->entries().contains(id.toUuid());
}

int HostsHarness::authenticationStarts() const
{
    QFile starts(m_dir.filePath(QStringLiteral("authentication.starts")));
    // No file means that no run has started yet, which counts as 0.
    return starts.open(QIODevice::ReadOnly) ? int(starts.readAll().count('\n')) : 0;
}

void HostsHarness::finishAuthentication(int status)
{
    // Written aside and renamed, so that the stand-in never reads a half-written status.
    const QString path = m_dir.filePath(QStringLiteral("authentication.status"));
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(QByteArray::number(status)) < 0)
        qFatal("cannot release the authentication stand-in");
    // Closing flushes the buffer, so the full status is in the file before the rename makes it
    // visible.
    file.close();
    // QFile::rename does not overwrite: a second call before the script has taken the first status
    // ends the test program.
    if (!QFile::rename(file.fileName(), path))
        qFatal("cannot release the authentication stand-in");
}

int HostsHarness::backupCount() const
{
    return int(QDir(m_dir.filePath(QStringLiteral("Backups"))).entryList(QDir::Files).size());
}

void HostsHarness::writeBackup(const QString &name, const QString &text)
{
    const QString folder = m_store->backupsFolder();
    QFile file(folder + u'/' + name);
    // The folder is created before the file is opened, since open does not create missing folders.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.toUtf8()) < 0)
        qFatal("cannot write the backup %s", qPrintable(file.fileName()));
}

void HostsHarness::removeBackups()
{
    QDir(m_store->backupsFolder()).removeRecursively();
}

void HostsHarness::setFontPointSize(qreal points)
{
    // Starts from the font saved at construction, not the current one, so repeated calls do not
    // build on each other.
    QFont font = m_font;
    font.setPointSizeF(points);
    QGuiApplication::setFont(font);
}

void HostsHarness::restoreFont()
{
    QGuiApplication::setFont(m_font);
}

void HostsHarness::useLanguage(const QString &language)
{
    Translations::use(QLocale(language));
    // Texts already shown change only when the engine evaluates its bindings again, so this
    // follows the switch of language. With a parent that is not a QQmlEngine it is left out.
    if (auto *engine = qobject_cast<QQmlEngine *>(parent()))
        engine->retranslate();
}

void HostsHarness::setRightToLeft(bool rightToLeft)
{
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}
