#include "platform/SettingsStore.h"

#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace cardrel {

const QString SettingsStore::OptionsKey = QString::fromLatin1(Settings::OptionsKeyPath);
const QString SettingsStore::ReminderKey = QString::fromLatin1(Settings::ReminderKeyPath);
const QString SettingsStore::ViewerKey = QStringLiteral("Software\\Orvantic");
const QString SettingsStore::NotSavedText
    = QStringLiteral("Cardrel cannot save its settings in this file:\r\n%1\r\n\r\n"
                     "Cardrel goes on with the settings as they are now, but "
                     "they are lost when it ends.");
const QString SettingsStore::NotReadText
    = QStringLiteral("Cardrel cannot read its settings from this file:\r\n%1\r\n\r\n"
                     "Cardrel goes on with its usual settings; changes to them "
                     "are lost when it ends.");

namespace {

int digitValue(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A stored text longer than two characters that begins with "0x" or "0X" is hexadecimal; any other
// is decimal, with an optional sign. Either way the digits run to the end, within 32 bits: "0x"
// alone, "", " 1" and "12abc" are no number.
std::optional<qint64> toInteger(QStringView text)
{
    int base = 10;
    bool negative = false;
    if (text.size() > 2 && text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    } else if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    qint64 value = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c.unicode(), base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return negative ? -value : value;
}

// Key paths come with backslashes between their parts; QSettings only nests groups at "/".
QString settingsKey(const QString &keyPath, const QString &name)
{
    return QString(keyPath).replace(u'\\', u'/') + u'/' + name;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(defaultFileName())
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_path(iniPath)
{
}

QString SettingsStore::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Orvantic/Cardrel.ini");
}

bool SettingsStore::readBool(const QString &name, bool defaultValue, const QString &keyPath) const
{
    const std::optional<QVariant> stored = storedValue(settingsKey(keyPath, name));
    if (!stored)
        return defaultValue;
    if (stored->typeId() != QMetaType::QString)
        throw RegistryError("Invalid data type for '" + name.toStdString() + "'");
    const std::optional<qint64> number = toInteger(stored->toString());
    return number ? *number != 0 : defaultValue;
}

void SettingsStore::writeBool(const QString &keyPath, const QString &name, bool value)
{
    writeTexts({ { settingsKey(keyPath, name), boolText(value) } }, Telling::EveryTime);
}

void SettingsStore::recordViewerPath(const QString &executablePath)
{
    // Recorded at every start: the file is only rewritten when it names another place.
    const QString key = settingsKey(ViewerKey, QStringLiteral("ViewerPath"));
    const std::optional<QVariant> stored = storedValue(key);
    if (!stored || stored->typeId() != QMetaType::QString || stored->toString() != executablePath)
        writeTexts({ { key, executablePath } }, Telling::OncePerRun);
}

bool SettingsStore::read(const BoolSetting &setting) const
{
    return readBool(QString::fromLatin1(setting.name), setting.defaultValue, QString::fromLatin1(setting.keyPath));
}

void SettingsStore::write(const BoolSetting &setting, bool value)
{
    write({ { setting, value } });
}

void SettingsStore::write(std::initializer_list<std::pair<BoolSetting, bool>> values)
{
    QList<std::pair<QString, QString>> texts;
    for (const auto &[setting, value] : values) {
        texts.append(
            { settingsKey(QString::fromLatin1(setting.keyPath), QString::fromLatin1(setting.name)), boolText(value) });
    }
    writeTexts(texts, Telling::EveryTime);
}

// A value not yet saved wins over the file's.
std::optional<QVariant> SettingsStore::storedValue(const QString &key) const
{
    const auto unsaved = m_unsaved.constFind(key);
    if (unsaved != m_unsaved.cend())
        return *unsaved;
    createFile();
    const QSettings settings(m_path, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        tell(NotReadText, Telling::OncePerRun);
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key);
}

// A first read makes the store exist, empty. QSettings cannot keep an empty group, so the file is
// created instead: the store then exists once anything has read it.
// A read never fails for a missing store, so a folder that cannot be made is simply left alone.
void SettingsStore::createFile() const
{
    if (QFileInfo::exists(m_path) || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return;
    QFile(m_path).open(QIODevice::WriteOnly | QIODevice::Append);
}

void SettingsStore::writeTexts(const QList<std::pair<QString, QString>> &values, Telling telling)
{
    for (const auto &[key, text] : values)
        m_unsaved.insert(key, text);
    if (!saveUnsaved())
        tell(NotSavedText, telling);
}

// Everything not yet saved goes in with each write, so a file that takes writes again holds all the
// choices of the run. A file QSettings cannot parse is rewritten whole by the write, and its status
// then stays at FormatError; so only a file that cannot be written, or an AccessError from the
// sync, counts as a refusal. QSettings never writes over a file it could not read.
bool SettingsStore::saveUnsaved()
{
    QSettings settings(m_path, QSettings::IniFormat);
    if (!settings.isWritable())
        return false;
    for (auto value = m_unsaved.cbegin(); value != m_unsaved.cend(); ++value)
        settings.setValue(value.key(), value.value());
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        return false;
    m_unsaved.clear();
    return true;
}

void SettingsStore::tell(const QString &text, Telling telling) const
{
    if (m_told && telling == Telling::OncePerRun)
        return;
    m_told = true;
    MessageBoxes::errorKind(text.arg(QDir::toNativeSeparators(m_path)));
}

} // namespace cardrel
