// Where the NTRIP passwords are kept: the desktop keyring when one answers, otherwise the settings
// file itself, made readable by its owner only. The store is a seam so that tests can replace the
// keyring.
#pragma once

#include <QString>
#include <optional>

namespace varnel {

class TPasswordStore {
  public:
    virtual ~TPasswordStore() = default;
    // True when a keyring service answers.
    virtual bool Available() = 0;
    // The secret stored under key; nullopt when there is none or the keyring cannot be read.
    virtual std::optional<QString> Read(const QString& key) = 0;
    // False when the keyring did not take the secret.
    virtual bool Write(const QString& key, const QString& secret) = 0;
    virtual bool Remove(const QString& key) = 0;
};

// The desktop keyring through QtKeychain (service "Varnel Sondara"). Each call waits for its job,
// at most timeoutMs, while the calling thread's events run.
class TKeychainPasswordStore : public TPasswordStore {
  public:
    explicit TKeychainPasswordStore(int timeoutMs = 5000) : timeoutMs_(timeoutMs) {}
    bool Available() override;
    std::optional<QString> Read(const QString& key) override;
    bool Write(const QString& key, const QString& secret) override;
    bool Remove(const QString& key) override;

  private:
    int timeoutMs_;
    std::optional<bool> available_;
};

// The value to write into a settings file's password field: empty when the keyring holds the password
// (or the password is empty, which also removes a stored one), else the password itself.
QString StorePassword(TPasswordStore& store, const QString& key, const QString& password);

// The password for a settings file's field. A plain value found in the file is moved into the
// keyring when it answers (movedToKeyring tells the caller to empty the field); an empty field is
// read from the keyring.
QString LoadPassword(TPasswordStore& store, const QString& key, const QString& fieldValue,
                     bool& movedToKeyring);

// Makes a file readable and writable by its owner only, creating it empty when missing. Returns
// false when that fails.
bool RestrictToOwner(const QString& fileName);

} // namespace varnel
