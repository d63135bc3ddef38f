#pragma once

#include "platform/BoolSetting.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

namespace cardrel {

// A stored value the store cannot use.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named string values per user, booleans kept as "1" and "0". One INI file under
// $XDG_CONFIG_HOME/Orvantic/, with each key path as a group.
// A file that cannot be read or written never keeps the user from the records: what could not be
// saved stays in effect until the program ends, and the user is told where the settings are.
class SettingsStore {
public:
    // %1 is the settings file.
    static const QString NotSavedText;
    static const QString NotReadText;

    static const QString OptionsKey; // Software\Orvantic\Cardrel
    static const QString ReminderKey; // Orvantic\Cardrel
    static const QString ViewerKey; // Software\Orvantic

    SettingsStore();
    explicit SettingsStore(const QString &iniPath);

    // Throws RegistryError("Invalid data type for '<name>'") for a value that is not plain text.
    // Missing, empty or non-numeric text gives the default; any number but 0 is on.
    bool readBool(const QString &name, bool defaultValue, const QString &keyPath = OptionsKey) const;
    // One choice of the user: when the file refuses it, NotSavedText is shown every time.
    void writeBool(const QString &keyPath, const QString &name, bool value);
    // Recorded by the program itself: a refusal is told only when nothing has been told this run.
    void recordViewerPath(const QString &executablePath);

    // The same for a setting of the table in BoolSetting.h, with its own key path and default.
    bool read(const BoolSetting &setting) const;
    void write(const BoolSetting &setting, bool value);
    // Several values of one choice, told about at most once.
    void write(std::initializer_list<std::pair<BoolSetting, bool>> values);

    QString fileName() const { return m_path; }
    static QString defaultFileName();

private:
    enum class Telling { EveryTime, OncePerRun };

    std::optional<QVariant> storedValue(const QString &key) const;
    void createFile() const;
    void writeTexts(const QList<std::pair<QString, QString>> &values, Telling telling);
    bool saveUnsaved();
    void tell(const QString &text, Telling telling) const;

    QString m_path;
    // Settings keys and texts that the file has not taken yet; they win over the file's.
    QHash<QString, QString> m_unsaved;
    mutable bool m_told = false;
};

} // namespace cardrel
