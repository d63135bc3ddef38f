#pragma once

#include "cli/Console.h"
#include "cli/Tool.h"
#include "core/FieldCipher.h"
#include "core/PasswordRecord.h"
#include "core/SealedFile.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sstream>
#include <string>
#include <vector>

namespace clitest {

using testfiles::fileRecords;
using testfiles::FixturePassword;
using testfiles::fixturePath;
using testfiles::readBytes;
using testfiles::RecordSize;
using testfiles::vaultBytes;
using testfiles::writeBytes;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The cheapest cost Argon2id allows: files the tests seal open at once. The tool itself seals at
// the cost calibrated on the machine, which the tests of the built tool see.
constexpr cardrel::SealCost CheapCost { 1, 8 };

// Runs the tool in this process with `input` as its standard input, a terminal where terminalFd is
// one; what it seals, it seals at CheapCost.
inline Result runTool(const QStringList &arguments, const std::string &input, int terminalFd = -1)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    cardrel::cli::Console console(in, out, err, terminalFd);
    Result result;
    result.exitCode
        = cardrel::cli::Tool(console, [] { return CheapCost; }).run(QStringList { "cardrel-tool" } + arguments);
    result.out = out.str();
    result.err = err.str();
    return result;
}

inline QJsonObject jsonRecord(
    int index, const QString &name, const QString &login, const QString &password, const QString &notes)
{
    return { { "index", index }, { "name", name }, { "login", login }, { "password", password }, { "notes", notes } };
}

// The records of the fixture file as list --json gives them.
inline QJsonArray fixtureRecords()
{
    return { jsonRecord(1, "https://www.example.com/login?next=\"home\"", QStringLiteral("j\u00fcrgen.m\u00fcller"),
                 QStringLiteral("Pa\"ss\u20acw\u00f6rd"),
                 QStringLiteral("Line one\r\nLine \u201ctwo\u201d \u2014 caf\u00e9\r\n"
                                "\t\"quoted\" and \\ backslash")),
        jsonRecord(2, QStringLiteral("\u00c4rzte\u2030 \u0152uvre \u00a9"), "", QStringLiteral("\u00df"), ""),
        jsonRecord(3, QString(700, u'N'), QString(150, u'L'), QString(100, u'P'), QString(1000, u'n')) };
}

// The bytes of an ordinary data file sealed under a key of the password at CheapCost.
inline QByteArray sealedBytes(const QByteArray &ordinary, const std::string &password)
{
    const std::vector<unsigned char> sealed = cardrel::SealedFile::seal(
        { reinterpret_cast<const unsigned char *>(ordinary.constData()), static_cast<std::size_t>(ordinary.size()) },
        cardrel::SealKey::derive(password, CheapCost));
    return { reinterpret_cast<const char *>(sealed.data()), static_cast<qsizetype>(sealed.size()) };
}

inline QJsonArray parsedArray(const std::string &json)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
}

} // namespace clitest
