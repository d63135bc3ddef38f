#include "core/LockedAllocator.h"
#include "core/PasswordRecord.h"

#include <QFile>
#include <QtTest>

#include <sys/resource.h>

#include <cstdint>
#include <vector>

using namespace cardrel;

namespace {

// The flags the kernel shows for the mapping that holds the address ("lo" locked, "dd" left out of
// core files), from /proc/self/smaps.
QByteArrayList mappingFlags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QByteArrayList range = line.left(line.indexOf(' ')).split('-');
        if (range.size() == 2 && !range[1].endsWith(':')) {
            bool beginOk = false;
            bool endOk = false;
            const auto begin = range[0].toULongLong(&beginOk, 16);
            const auto end = range[1].toULongLong(&endOk, 16);
            inside = beginOk && endOk && begin <= at && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).simplified().split(' ');
        }
    }
    return {};
}

// Sets the soft limit of locked memory for the life of the object.
class LockLimit {
public:
    explicit LockLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_MEMLOCK, &m_previous);
        rlimit lowered = m_previous;
        lowered.rlim_cur = std::min(soft, m_previous.rlim_max);
        ::setrlimit(RLIMIT_MEMLOCK, &lowered);
    }
    ~LockLimit() { ::setrlimit(RLIMIT_MEMLOCK, &m_previous); }
    LockLimit(const LockLimit &) = delete;
    LockLimit &operator=(const LockLimit &) = delete;

private:
    rlimit m_previous {};
};

#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer turns memory locking into a call that does nothing.
constexpr bool LockingWorks = false;
#else
constexpr bool LockingWorks = true;
#endif

} // namespace

// The memory that holds the access key and the records in clear stays out of swap and out of core
// files, and still serves where the limit of locked memory refuses it.
class TestLockedAllocator : public QObject {
    Q_OBJECT

private slots:
    void recordsAreKeptOutOfSwapAndCoreFiles_data();
    void recordsAreKeptOutOfSwapAndCoreFiles();
};

void TestLockedAllocator::recordsAreKeptOutOfSwapAndCoreFiles_data()
{
    QTest::addColumn<bool>("limitRefuses");
    QTest::newRow("within the limit") << false;
    QTest::newRow("the limit refuses: ordinary memory") << true;
}

void TestLockedAllocator::recordsAreKeptOutOfSwapAndCoreFiles()
{
    QFETCH(bool, limitRefuses);
    const LockLimit limit(limitRefuses ? 0 : 64 * 1024 * 1024);
    std::vector<PasswordRecord, LockedAllocator<PasswordRecord>> records(301);
    records.back().setFields({ "site", "login", "password", "notes" });
    QCOMPARE(records.back().fields().password, std::string("password"));

    for (const void *part : { static_cast<const void *>(records.data()), static_cast<const void *>(&records.back()) }) {
        const QByteArrayList flags = mappingFlags(part);
        QVERIFY2(flags.contains("dd"), flags.join(' ').constData());
        // Past the limit, only a process allowed to lock without one (root) still locks.
        if (!limitRefuses)
            QCOMPARE(flags.contains("lo"), LockingWorks);
    }
}

QTEST_GUILESS_MAIN(TestLockedAllocator)
#include "tst_lockedallocator.moc"
