#include "files/Report.h"

#include "controls/Dialogs.h"
#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/FileErrors.h"
#include "platform/Paths.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
const QString kReportFile = QStringLiteral("report.txt");

// The texts of one report language; the unit pairs hold the kilogram label first.
struct ReportTexts {
    QString date;
    QString time;
    QString threeClass;
    QString twoClass;
    QString passengers;
    QString passengerWeight[2];
    QString baggage[2];
    QString cargo[2];
    QString fuel[2];
    QString payload[2];
    QString tow[2];
    QString zfw[2];
    QString overweight;
    QString saved;
};

const ReportTexts& Russian()
{
    static const ReportTexts texts{
        QStringLiteral("Дата создания отчета - "),
        QStringLiteral("Время создания отчета - "),
        QStringLiteral("Трёхклассная компоновка"),
        QStringLiteral("Двухклассная компоновка"),
        QStringLiteral("Всего пассажиров - "),
        {QStringLiteral("Вес пассажиров, кг  - "), QStringLiteral("Вес пассажиров, lbs  - ")},
        {QStringLiteral("Вес багажа, кг - "), QStringLiteral("Вес багажа, lbs - ")},
        {QStringLiteral("Вес груза, кг - "), QStringLiteral("Вес груза, lbs - ")},
        {QStringLiteral("Вес топлива, кг - "), QStringLiteral("Вес топлива, lbs - ")},
        {QStringLiteral("Загрузка, кг - "), QStringLiteral("Загрузка, lbs - ")},
        {QStringLiteral("Взлетный вес, кг - "), QStringLiteral("Взлетный вес, lbs - ")},
        {QStringLiteral("Zero Fuel Weight (ZFW), кг - "),
         QStringLiteral("Zero Fuel Weight (ZFW), lbs - ")},
        QStringLiteral("ВНИМАНИЕ ! Взлетный вес превышает максимально допустимый ! "),
        QStringLiteral("Отчет сохранен под именем report.txt "),
    };
    return texts;
}

const ReportTexts& English()
{
    static const ReportTexts texts{
        QStringLiteral("Report creation date - "),
        QStringLiteral("Report creation time - "),
        QStringLiteral("Three-class cabin"),
        QStringLiteral("Two-class cabin"),
        QStringLiteral("Total amount of passangers - "),
        {QStringLiteral("Passangers weight, kg  - "),
         QStringLiteral("Passangers weight , lbs  - ")},
        {QStringLiteral("Passangers' luggage weight, kg - "),
         QStringLiteral("Passangers' luggage weight, lbs - ")},
        {QStringLiteral("Cargo, kg - "), QStringLiteral("Cargo, lbs - ")},
        {QStringLiteral("Fuel quantity, kg - "), QStringLiteral("Fuel quantity, lbs - ")},
        {QStringLiteral("Payload, kg - "), QStringLiteral("Payload, lbs - ")},
        {QStringLiteral("TOW, kg - "), QStringLiteral("TOW, lbs - ")},
        {QStringLiteral("Zero Fuel Weight (ZFW), kg - "),
         QStringLiteral("Zero Fuel Weight (ZFW), lbs - ")},
        QStringLiteral("ATTENTION ! TOW is higher than MTOW ! "),
        QStringLiteral("The report is save under a name report.txt "),
    };
    return texts;
}

// Text as the report file holds it: Windows-1251, every line break CR LF.
class ReportWriter {
public:
    void Text(const QString& text) { bytes_ += ToCp1251(text); }
    void LineBreak() { bytes_ += "\r\n"; }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// One report: it begins with two line breaks and its last line has none, so reports in
// a row stand one empty line apart.
QByteArray ReportBytes(const ReportTexts& t, bool kilograms)
{
    const int unit = kilograms ? 0 : 1;
    const TForm1& f = *Form1;
    ReportWriter out;
    out.LineBreak();
    out.LineBreak();
    // The date and the time are each read when their line is written.
    out.Text(t.date + ShortDateText());
    out.LineBreak();
    out.Text(t.time + LongTimeText());
    out.LineBreak();
    out.Text(LayoutThreeClass != 0 ? t.threeClass : t.twoClass);
    out.LineBreak();
    out.Text(t.passengers + f.edt_pax->Text());
    out.LineBreak();
    out.Text(t.passengerWeight[unit] + f.edt_pax_weight->Text());
    out.LineBreak();
    out.Text(t.baggage[unit] + f.edt_pax_cargo->Text());
    out.LineBreak();
    out.Text(t.cargo[unit] + f.edt_cargo_ves->Text());
    out.LineBreak();
    out.Text(t.fuel[unit] + f.edt_fuel_ves->Text());
    out.LineBreak();
    out.Text(t.payload[unit] + f.edt_weight->Text());
    out.LineBreak();
    out.Text(t.tow[unit] + f.edt_mtow->Text());
    out.LineBreak();
    out.Text(t.zfw[unit] + f.edt_zfw->Text());
    if (Overweight != 0) {
        out.LineBreak();
        out.Text(t.overweight);
    }
    return out.Bytes();
}

// The confirmation comes only once the report is closed on disk, whole.
void WriteReport(const ReportTexts& texts)
{
    if (UnitKg != 0) {
        AppendWhole(kReportFile, ReportBytes(texts, true));
        MessageDlgInformation(texts.saved);
    }
    if (UnitLbs != 0) {
        AppendWhole(kReportFile, ReportBytes(texts, false));
        MessageDlgInformation(texts.saved);
    }
}

bool SameFile(int fd, const struct stat& st)
{
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// An open file the report is appended to. Each step reports the errno of its failing
// call; Undo() takes everything written back.
class AppendFile {
public:
    explicit AppendFile(const QString& path) : path_(path), name_(QFile::encodeName(path)) {}
    ~AppendFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    int Open()
    {
        // O_NONBLOCK: a FIFO in the file's place must not hang the program.
        constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        for (int attempt = 0; attempt < 8; ++attempt) {
            fd_ = ::open(name_.constData(), flags);
            if (fd_ >= 0)
                break;
            if (errno != ENOENT)
                return errno;
            fd_ = ::open(name_.constData(), flags | O_CREAT | O_EXCL, 0666);
            if (fd_ >= 0) {
                created_ = true;
                break;
            }
            if (errno != EEXIST)
                return errno;
            // Created by someone else meanwhile: append to theirs.
        }
        if (fd_ < 0)
            return EEXIST;
        if (::fstat(fd_, &st_) != 0)
            return errno;
        // Only a regular file can be cut back.
        if (!S_ISREG(st_.st_mode))
            return S_ISDIR(st_.st_mode) ? EISDIR : EACCES;
        oldSize_ = st_.st_size;
        return 0;
    }

    int Write(const QByteArray& bytes)
    {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            data += n;
            left -= n;
        }
        // Some file systems report a full disk only when the data reaches it.
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
            return errno;
        return 0;
    }

    int Close()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR)
            return errno;
        return 0;
    }

    // Best effort: the file as it was before Open().
    void Undo()
    {
        if (created_) {
            if (fd_ >= 0)
                ::close(std::exchange(fd_, -1));
            // Only the file this call made, not one put in its place since.
            struct stat now {};
            if (::stat(name_.constData(), &now) == 0 && now.st_dev == st_.st_dev &&
                now.st_ino == st_.st_ino)
                ::unlink(name_.constData());
            return;
        }
        if (oldSize_ < 0)
            return; // nothing was written
        if (fd_ >= 0) {
            static_cast<void>(::ftruncate(fd_, oldSize_));
            return;
        }
        // Closed already: reach the same file again by its name.
        const int fd = ::open(name_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return;
        if (SameFile(fd, st_))
            static_cast<void>(::ftruncate(fd, oldSize_));
        ::close(fd);
    }

    [[noreturn]] void Fail(int error)
    {
        Undo();
        RaiseFileError(error, path_);
    }

private:
    QString path_;
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    struct stat st_ {};
    off_t oldSize_ = -1;
};
} // namespace

void AppendWhole(const QString& path, const QByteArray& bytes)
{
    AppendFile file(ResolveSymbolicLinks(path));
    if (const int error = file.Open())
        file.Fail(error);
    if (const int error = file.Write(bytes))
        file.Fail(error);
    if (const int error = file.Close())
        file.Fail(error);
}

void WriteReportRu()
{
    WriteReport(Russian());
}

void WriteReportEn()
{
    WriteReport(English());
}

void TForm1::BtnReportClick(QObject*)
{
    if (LangRussian != 0)
        WriteReportRu();
    else
        WriteReportEn();
}
