/*
 * Runs each keyring operation as a QtKeychain job and waits for it in a local event loop, so Read,
 * Write and Remove answer synchronously. Availability is probed once, by reading a fixed key, and
 * the answer is cached for the object's life. Every other call returns early when that probe
 * failed. StorePassword and LoadPassword decide, from the store's answers, what goes into a
 * settings field or comes out of it. RestrictToOwner narrows a settings file's mode when a
 * password stays in it as plain text.
 */
#include "positioning/NTRIPPasswordStore.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace varnel {

namespace {

const QString kService = QStringLiteral("Varnel Sondara");

// Runs a keychain job to its end (or the time limit); the job's error, OtherError on time-out.
QKeychain::Error RunJob(QKeychain::Job& job, int timeoutMs) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that finished inside start() has already set the flag; entering the loop then would
    // wait out the whole time limit, because the earlier quit does not end a later exec.
    if (!finished) loop.exec();
    // On a time-out only the timer ended the loop, so finished is still false and the result is
    // OtherError.
    return finished ? job.error() : QKeychain::OtherError;
}

} // namespace

bool TKeychainPasswordStore::Available() {
    if (!available_) {
        QKeychain::ReadPasswordJob probe(kService);
        probe.setKey(QStringLiteral("availability probe"));
        const QKeychain::Error e = RunJob(probe, timeoutMs_);
        // EntryNotFound counts as available, since the service answered and only the probe key is
        // absent; the answer, true or false, is kept for every later call.
        available_ = e == QKeychain::NoError || e == QKeychain::EntryNotFound;
    }
    return *available_;
}

std::optional<QString> TKeychainPasswordStore::Read(const QString& key) {
    if (!Available()) return std::nullopt;
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    if (RunJob(job, timeoutMs_) != QKeychain::NoError) return std::nullopt;
    return job.textData();
}

bool TKeychainPasswordStore::Write(const QString& key, const QString& secret) {
    if (!Available()) return false;
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return RunJob(job, timeoutMs_) == QKeychain::NoError;
}

bool TKeychainPasswordStore::Remove(const QString& key) {
    if (!Available()) return false;
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    const QKeychain::Error e = RunJob(job, timeoutMs_);
    // Removing a key that was never stored counts as success.
    return e == QKeychain::NoError || e == QKeychain::EntryNotFound;
}

QString StorePassword(TPasswordStore& store, const QString& key, const QString& password) {
    if (password.isEmpty()) {
        // An empty password clears any stored one; Remove's result is ignored and the field is
        // written empty either way.
        if (store.Available()) store.Remove(key);
        return QString();
    }
    if (store.Available() && store.Write(key, password)) return QString();
    return password;
}

QString LoadPassword(TPasswordStore& store, const QString& key, const QString& fieldValue,
                     bool& movedToKeyring) {
    movedToKeyring = false;
    if (!fieldValue.isEmpty()) {
        // The value is returned even when it moved, so the caller still shows it; the caller
        // empties the field only when movedToKeyring is true.
        movedToKeyring = store.Available() && store.Write(key, fieldValue);
        return fieldValue;
    }
    if (!store.Available()) return QString();
    return store.Read(key).value_or(QString());
}

bool RestrictToOwner(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists()) {
        // Opening a missing file for writing creates it empty, so the mode can be narrowed before
        // any password is written into it.
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.close();
    }
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace varnel
