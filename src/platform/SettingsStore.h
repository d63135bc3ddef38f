#pragma once

#include "platform/BoolSetting.h"

#include <QString>

#include <stdexcept>

namespace cardrel {

// A stored value the store cannot use, or a write it refused.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named string values per user, booleans kept as "1" and "0". One INI file under
// $XDG_CONFIG_HOME/Orvantic/, with each key path as a group.
class SettingsStore {
public:
    static const QString OptionsKey; // Software\Orvantic\Cardrel
    static const QString ReminderKey; // Orvantic\Cardrel
    static const QString ViewerKey; // Software\Orvantic

    SettingsStore();
    explicit SettingsStore(const QString &iniPath);

    // Throws RegistryError("Invalid data type for '<name>'") for a value that is not plain text.
    // Missing, empty or non-numeric text gives the default; any number but 0 is on.
    bool readBool(const QString &name, bool defaultValue, const QString &keyPath = OptionsKey) const;
    // Throws RegistryError("Failed to set data for '<name>'") when the store refuses the write.
    void writeBool(const QString &keyPath, const QString &name, bool value);
    void recordViewerPath(const QString &executablePath);

    // The same for a setting of the table in BoolSetting.h, with its own key path and default.
    bool read(const BoolSetting &setting) const;
    void write(const BoolSetting &setting, bool value);

    QString fileName() const { return m_path; }
    static QString defaultFileName();

private:
    void createFile() const;
    void writeText(const QString &keyPath, const QString &name, const QString &text);

    QString m_path;
};

} // namespace cardrel
