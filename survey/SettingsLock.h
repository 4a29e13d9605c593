// The lock of a running program on its settings file: taken at the start, before anything reads or
// writes the settings or the day's files, and held for the program's life, so that a second start on
// the same settings knows that the first one still runs. It is the system's lock (flock) on the file
// beside the settings, `<settings>.lock`: the system lets it go when its process ends, however it
// ends (a kill, a crash), so a lock file left by a run that is gone is stale and taken at once. The
// lock file itself stays; it holds nothing.
#pragma once

#include <QString>

namespace varnel {

// The settings file's lock file: the settings file's path + ".lock".
QString SettingsLockName(const QString& settingsFile);

class TSettingsLock {
  public:
    enum class TState {
        Held,        // this object holds the lock
        Taken,       // another run (process or object) holds it
        Unavailable, // the lock file could not be opened or locked; Reason says why
        Released     // let go by Release
    };

    // Tries once to take the lock of `settingsFile`; never waits.
    explicit TSettingsLock(const QString& settingsFile);
    // Lets the lock go (Release).
    ~TSettingsLock();
    TSettingsLock(const TSettingsLock&) = delete;
    TSettingsLock& operator=(const TSettingsLock&) = delete;

    TState State() const { return state_; }
    bool Held() const { return state_ == TState::Held; }
    const QString& File() const { return file_; }
    // Why the lock is Unavailable (the system's text); empty otherwise.
    const QString& Reason() const { return reason_; }
    // Lets the lock go: another start on the settings may take it. Nothing when not held.
    void Release();

  private:
    QString file_;
    int fd_ = -1;
    TState state_ = TState::Unavailable;
    QString reason_;
};

} // namespace varnel
